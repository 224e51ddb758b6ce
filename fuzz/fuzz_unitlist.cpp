// A unit list of any bytes, read by the practice screen's reader, plain and enciphered: every
// line becomes the unit name of its index, deciphered when enciphered, up to 24; a list that
// cannot be used is refused only with a content error. The content check's reading of it tells
// the same units up to the drill's error, and that error first; a unit only once.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "files/ContentProblems.h"
#include "files/LineCipher.h"
#include "files/UnitList.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "platform/ProgramError.h"

namespace {

class Kept : public ContentProblems {
public:
    std::vector<ProgramError> errors;
    bool wantsWarnings() const override { return true; }

protected:
    void onError(const ProgramError& e) override { errors.push_back(e); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = linesOf(data, size);
    for (bool encrypted : {false, true}) {
        FuzzWorld w;
        w.m.s.encrypted = encrypted;
        w.m.s.unitext = encrypted ? ".enc" : ".txt";
        writeInput(std::string("M/units") + w.m.s.unitext, data, size);
        std::vector<std::string> checked;
        std::set<std::string> names;
        Kept kept;
        readunitlist(
            w.m,
            [&](int index, const std::string& name, int line) {
                require(index == static_cast<int>(checked.size()) && line >= index + 1, "units in order, by line");
                require(names.insert(name).second, "a unit told once");
                checked.push_back(name);
            },
            kept);
        require(checked.size() <= 24, "the check tells 24 units at most");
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
            require(kept.errors.empty() && static_cast<int>(checked.size()) == told, "the check reads it alike");
        } catch (const ProgramError& e) {
            require(e.isContentError(), "a list is refused only with a content error");
            require(told <= 24, "never more than 24 units");
            require(!kept.errors.empty() && kept.errors.front().line() == e.line() &&
                        kept.errors.front().description() == e.description(),
                    "the check's first error is the drill's");
            require(static_cast<int>(checked.size()) >= told, "the check tells every unit the drill shows");
        }
    }
    return 0;
}
