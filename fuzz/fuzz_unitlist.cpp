// A unit list of any bytes, read the way the practice screen's loadunits reads it: line by line
// through the disk until its end, deciphered when the content is enciphered, each name checked
// before it may become part of a file name. Never a crash; errors only of the documented kinds.
#include <cstdint>
#include <string>

#include "files/LineCipher.h"
#include "files/SafeNames.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "platform/ProgramError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld w;
    auto expected = linesOf(data, size);
    for (bool encrypted : {false, true}) {
        std::string path = writeInput(encrypted ? "M/units.enc" : "M/units.txt", data, size);
        int file = w.disk.open(path, OpenMode::Input);
        std::size_t i = 0;
        while (!w.disk.atEnd(file)) {
            std::string raw = w.disk.readLine(file);
            require(i < expected.size() && raw == expected[i], "the lines are the file's lines");
            std::string name = raw;
            if (encrypted) {
                try {
                    name = decryptline(raw, w.m.sys.cipherkey);
                    require(encryptline(name, w.m.sys.cipherkey) == raw, "deciphering can be undone");
                } catch (const ProgramError& e) {
                    require(e.number() == errnum::Overflow && raw.size() > kCipherMaxLength,
                            "only an overlong line is refused");
                    ++i;
                    continue;
                }
            }
            try {
                requireSafeName(name, "unit", path);
                require(isSafeName(name), "a name that passes is safe");
                require(name.find('/') == std::string::npos && name != "." && name != "..",
                        "a safe name stays in its folder");
            } catch (const ProgramError& e) {
                require(e.isContentError() && !isSafeName(name), "only an unsafe name is refused");
            }
            ++i;
        }
        require(i == expected.size(), "every line is read");
        w.disk.close(file);
    }
    return 0;
}
