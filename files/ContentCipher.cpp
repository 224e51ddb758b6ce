#include "files/ContentCipher.h"

#include "files/FileLines.h"
#include "files/LineCipher.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

namespace {

std::string describeBreak(char c) { return c == '\r' ? "a carriage return (13)" : "a line feed (10)"; }

// The number, from 1, of the character that holds the byte at index in the text's bytes: in
// UTF-8 a character may take several bytes, in Windows-1252 each byte is one. A line is read by
// the text rule on itself, as its file's verdict is not known line by line.
std::size_t characterNumber(std::string_view bytes, std::size_t index) {
    if (textCodeOf(bytes) != TextCode::Utf8) return index + 1;
    std::size_t number = 0;
    for (std::size_t i = 0; i <= index && i < bytes.size(); ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) ++number;
    return number;
}

// The line through the cipher into result; what keeps it from being used, empty when nothing does.
std::string cipherLine(const std::string& line, CipherDirection direction, const std::string& key,
                       std::string& result) {
    if (line.size() > kCipherMaxLength)
        return "The line is " + std::to_string(line.size()) + " bytes long; the cipher takes at most 32766.";
    result = direction == CipherDirection::Encipher ? encryptline(line, key) : decryptline(line, key);
    const auto at = result.find_first_of("\r\n");
    if (at == std::string::npos) return {};
    // Counted in the text a teacher sees: the line before enciphering, or after deciphering.
    const std::string& text = direction == CipherDirection::Encipher ? line : result;
    return std::string(direction == CipherDirection::Encipher ? "Enciphered" : "Deciphered") + ", character " +
           std::to_string(characterNumber(text, at)) + " of the line becomes " + describeBreak(result[at]) +
           ", so the line would not read back as one line.";
}

}  // namespace

std::string cipherLineFault(const std::string& line, CipherDirection direction, const std::string& key) {
    std::string result;
    return cipherLine(line, direction, key, result);
}

std::vector<std::string> cipherLines(const std::vector<std::string>& lines, CipherDirection direction,
                                     const std::string& key, const std::string& source) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string result;
        if (std::string fault = cipherLine(lines[i], direction, key, result); !fault.empty())
            throw ProgramError::content(source, static_cast<int>(i + 1), fault);
        out.push_back(std::move(result));
    }
    return out;
}

void cipherFile(Disk& disk, const std::string& input, const std::string& output, CipherDirection direction,
                const std::string& key) {
    std::vector<std::string> result = cipherLines(readFileLines(disk, input), direction, key, input);
    writeFileLines(disk, output, result);
}
