// A unit list of any bytes, read by the practice screen's reader, plain and enciphered: every
// line becomes the unit name of its index, deciphered when enciphered, up to 24; a list that
// cannot be used is refused only with a content error.
#include <cstdint>
#include <string>

#include "files/LineCipher.h"
#include "files/UnitList.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "platform/ProgramError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = linesOf(data, size);
    for (bool encrypted : {false, true}) {
        FuzzWorld w;
        w.m.s.encrypted = encrypted;
        w.m.s.unitext = encrypted ? ".enc" : ".txt";
        writeInput(std::string("M/units") + w.m.s.unitext, data, size);
        int told = 0;
        try {
            loadunitlist(w.m, [&](int index, const std::string& name) {
                require(index == told, "units are told in file order");
                const std::string& line = lines.at(static_cast<std::size_t>(index));
                require(name == (encrypted ? decryptline(line, w.m.sys.cipherkey) : line),
                        "a unit name is its line, deciphered when enciphered");
                require(w.m.s.unitnames[static_cast<std::size_t>(index)] == name, "the name is stored");
                ++told;
            });
            require(told == static_cast<int>(lines.size()) && told <= 24, "a list that reads has every line");
        } catch (const ProgramError& e) {
            require(e.isContentError(), "a list is refused only with a content error");
            require(told <= 24, "never more than 24 units");
        }
    }
    return 0;
}
