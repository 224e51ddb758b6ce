#pragma once
#include <string>
#include <string_view>

// The additive line cipher of content files and the enciphered record log. Works on bytes.
// A text of 32,767 bytes or more is refused with ProgramError 6 (overflow).
std::string encryptline(const std::string& text, const std::string& key);
std::string decryptline(const std::string& text, const std::string& key);
// decryptline in the text's own storage, for readers that replace each line as they read it.
// A refused text is left as it was.
void decryptInPlace(std::string& text, const std::string& key);

// A key laid out once as its key stream, for a reader that deciphers many lines with it.
class KeyStream {
public:
    explicit KeyStream(const std::string& key);
    const std::string& bytes() const { return stream_; }  // empty for the empty key

private:
    std::string stream_;
};
void decryptInPlace(std::string& text, const KeyStream& key);
// The same on bytes inside a larger buffer, for a reader that gathers lines end to end.
void decryptInPlace(char* text, std::size_t length, const KeyStream& key);
// Whether the text deciphered is plain ASCII, without deciphering it into storage: the text rule
// has nothing to see in such a line.
bool decipheredIsAscii(std::string_view text, const KeyStream& key);

inline constexpr std::size_t kCipherMaxLength = 32766;
