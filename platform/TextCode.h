#pragma once
#include <string>
#include <string_view>
#include <vector>

// The one text rule of every file the programs read and write. Text inside the programs is
// UTF-8; files hold bytes in one of two codes:
//   reading: a file (or one line of the record log) whose bytes are valid UTF-8 and hold at least
//            one multi-byte sequence is UTF-8; anything else is Windows-1252. A UTF-8 byte-order
//            mark at the start of a file is no part of its first line.
//   writing: Windows-1252 when every character fits, so files stay byte for byte what they were
//            and older readers read them; otherwise UTF-8. No character ever becomes "?".
// Windows-1252 here is Latin-1 with the 32 codes 0x80-0x9F of its table; the five codes the table
// leaves open stand for the C1 controls of the same value, so every byte string reads and writes
// back unchanged.
enum class TextCode { Cp1252, Utf8 };

// The rule's verdict on bytes met one piece at a time: a file line by line (without its line
// ends) or whole. A multi-byte sequence cut by the end of a piece counts as invalid.
class TextRule {
public:
    void see(std::string_view bytes);
    TextCode code() const { return valid_ && multiByte_ ? TextCode::Utf8 : TextCode::Cp1252; }
    // Whether the bytes seen would also read as UTF-8 (valid) and hold a character beyond ASCII.
    bool validUtf8() const { return valid_; }
    bool beyondAscii() const { return beyondAscii_; }

private:
    bool valid_ = true;
    bool multiByte_ = false;
    bool beyondAscii_ = false;
};

// The verdict on one complete byte string.
TextCode textCodeOf(std::string_view bytes);
// The first line of a file without a UTF-8 byte-order mark at its start.
std::string_view withoutByteOrderMark(std::string_view firstLine);
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bytes of a file in the code given, as the programs' UTF-8 text.
std::string decodeText(std::string_view bytes, TextCode code);
// A byte string read by the rule on itself alone (a line of the record log).
std::string decodeByRule(std::string_view bytes);

// Whether every character of the UTF-8 text has a Windows-1252 code.
bool fitsCp1252(std::string_view text);
// The bytes to write for a UTF-8 text: Windows-1252 when it fits and its bytes do not read as
// UTF-8, else the UTF-8 itself. Either way the rule reads the bytes back as the text.
std::string encodeForWriting(std::string_view text);
// The Windows-1252 bytes of a text that fits, for a writer of many lines that has taken the
// file's code itself; a character without a code becomes "?".
std::string encodeCp1252(std::string_view text);
// The code to write text lines in as one file: Windows-1252 when every line fits and the file's
// bytes read back as Windows-1252 (bytes such as those of "Ã©" would read as UTF-8), else UTF-8.
TextCode fileWritingCode(const std::vector<std::string>& lines);
// Text lines as the bytes of one file, in that code.
std::vector<std::string> encodeFileLines(const std::vector<std::string>& lines);

// Where the lines of one file disagree on their code: a line that is UTF-8 beyond ASCII and a
// line whose bytes are no UTF-8. The rule then reads the whole file as Windows-1252, and the
// UTF-8 lines show garbled ("cafÃ©"). Lines are seen without line ends, the first without its
// byte-order mark, and numbered by the caller.
class TextMix {
public:
    void see(std::string_view line, int number);
    bool mixed() const { return utf8Line_ > 0 && otherLine_ > 0; }
    int firstUtf8Line() const { return utf8Line_; }
    int firstOtherLine() const { return otherLine_; }

private:
    int utf8Line_ = 0;
    int otherLine_ = 0;
};

// decodeText in the text's own storage: a line of plain ASCII, or any UTF-8 line, costs no
// allocation.
void decodeInPlace(std::string& text, TextCode code);
// The same for the bytes of text from `from` on, for a reader that gathers lines end to end.
void decodeTailInPlace(std::string& text, std::size_t from, TextCode code);

// A file's lines made text one at a time, for a reader that must use each line before it has
// seen the last one: a line is read by the verdict on it and the lines before it. Only one turn
// of the verdict can come later: from UTF-8 to Windows-1252, at a line that is not UTF-8. The
// lines before it were then read as UTF-8, so their text is still their bytes, and the reader
// reads those again as Windows-1252 (the first linesToReadAgain() lines; the ASCII ones among
// them come out the same).
class LineByLineText {
public:
    std::string text(std::string_view line);
    std::size_t linesToReadAgain() const { return readAgain_; }

private:
    TextRule rule_;
    std::size_t lines_ = 0;
    std::size_t readAgain_ = 0;
};

// The first count characters of a UTF-8 text, or all of it when it is shorter.
std::string_view firstCharacters(std::string_view text, std::size_t count);
