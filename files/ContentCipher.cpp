#include "files/ContentCipher.h"

#include "core/Version.h"
#include "files/LineCipher.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"

namespace {

std::string describeBreak(char c) { return c == '\r' ? "a carriage return (13)" : "a line feed (10)"; }

// The same error, now saying which file it concerns.
ProgramError about(const ProgramError& e, const std::string& path) {
    if (!e.file().empty()) return e;
    return ProgramError(e.number(), e.description(), path, e.line());
}

std::vector<std::string> readLines(Disk& disk, const std::string& path) {
    std::vector<std::string> lines;
    try {
        int file = disk.open(path, OpenMode::Input);
        try {
            while (!disk.atEnd(file)) lines.push_back(disk.readLine(file));
        } catch (...) {
            disk.close(file);
            throw;
        }
        disk.close(file);
    } catch (const ProgramError& e) {
        throw about(e, path);
    }
    return lines;
}

void writeLines(Disk& disk, const std::string& path, const std::vector<std::string>& lines) {
    try {
        int file = disk.open(path, OpenMode::Output);
        // A failed write leaves the file unclosed: closing would put the partial content in place.
        for (const auto& line : lines) disk.writeLine(file, line);
        disk.close(file);
    } catch (const ProgramError& e) {
        throw about(e, path);
    }
}

}  // namespace

std::vector<std::string> cipherLines(const std::vector<std::string>& lines, CipherDirection direction,
                                     const std::string& key, const std::string& source) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const std::string& line = lines[i];
        if (line.size() > kCipherMaxLength)
            throw ProgramError::content(
                source, number,
                "The line is " + std::to_string(line.size()) + " bytes long; the cipher takes at most 32766.");
        std::string result = direction == CipherDirection::Encipher ? encryptline(line, key) : decryptline(line, key);
        auto at = result.find_first_of("\r\n");
        if (at != std::string::npos)
            throw ProgramError::content(
                source, number,
                std::string(direction == CipherDirection::Encipher ? "Enciphered" : "Deciphered") + ", character " +
                    std::to_string(at + 1) + " of the line becomes " + describeBreak(result[at]) +
                    ", so the line would not read back as one line.");
        out.push_back(std::move(result));
    }
    return out;
}

void cipherFile(Disk& disk, const std::string& input, const std::string& output, CipherDirection direction,
                const std::string& key) {
    std::vector<std::string> result = cipherLines(readLines(disk, input), direction, key, input);
    writeLines(disk, output, result);
}

int runCipherTool(const std::vector<std::string>& arguments, Disk& disk, const std::string& settingKey,
                  std::string& message) {
    message.clear();
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        message = kCipherToolUsage;
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        message = std::string("vantaro-cipher ") + kVantaroVersion;
        return 0;
    }
    std::vector<std::string> rest(arguments.begin(), arguments.end());
    std::string key = settingKey;
    CipherDirection direction = CipherDirection::Encipher;
    bool ok = !rest.empty() && (rest[0] == "encrypt" || rest[0] == "decrypt");
    if (ok) {
        direction = rest[0] == "encrypt" ? CipherDirection::Encipher : CipherDirection::Decipher;
        rest.erase(rest.begin());
        if (!rest.empty() && rest[0] == "--key") {
            ok = rest.size() >= 2;
            if (ok) {
                key = rest[1];
                rest.erase(rest.begin(), rest.begin() + 2);
            }
        }
        ok = ok && rest.size() == 2;
    }
    if (!ok) {
        message = kCipherToolUsage;
        return 2;
    }
    try {
        cipherFile(disk, rest[0], rest[1], direction, key);
        return 0;
    } catch (const ProgramError& e) {
        message = "vantaro-cipher: ";
        if (!e.file().empty()) {
            message += e.file();
            if (e.line() > 0) message += ", line " + std::to_string(e.line());
            message += ": ";
        }
        message += e.description();
        return 1;
    }
}
