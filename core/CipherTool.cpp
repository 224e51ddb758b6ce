/*
 * Runs the cipher tool's command line and turns the outcome into an exit code and a message. The
 * information options are answered first, then the arguments are cut down step by step until only
 * the input and output names are left for cipherFile. Exit code 0 means done, 1 a ProgramError
 * from the work, 2 a malformed command line.
 */
#include "core/CipherTool.h"

#include "core/Version.h"
#include "files/ContentCipher.h"
#include "platform/ProgramError.h"
#include "platform/ShownText.h"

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
    // The words are taken off a copy from the front: "encrypt --key K a b" loses "encrypt", then
    // "--key K", and leaves a and b. A "--key" further back counts as a file name.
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
        // File names and the line's text come from outside: no control reaches the terminal.
        message = shownLines(message);
        return 1;
    }
}
