// A unit list of any bytes, read by the practice screen's reader, plain and enciphered: every
// line becomes the unit name of its index, deciphered when enciphered and made text by the text
// rule on the whole list, up to 24; a list that cannot be used is refused only with a content
// error. Units are told in file order, and those whose text a later line changed once more. The
// content check's reading of it tells the same units up to the drill's error, and that error
// first; a name only once.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/UnitNames.h"
#include "files/LineCipher.h"
#include "files/UnitList.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "fuzz/KeptProblems.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = linesOf(data, size);
    for (bool encrypted : {false, true}) {
        FuzzWorld w;
        w.m.s.encrypted = encrypted;
        w.m.s.unitext = encrypted ? ".enc" : ".txt";
        writeInput(std::string("M/units") + w.m.s.unitext, data, size);
        // The content check's reading: the units in order, those a later line changed told again.
        std::vector<std::string> checked;
        bool retold = false;
        KeptProblems kept;
        readunitlist(
            w.m,
            [&](int index, const std::string& name, int line) {
                require(line >= index + 1, "a unit comes from its line or a later one");
                if (!retold && index == static_cast<int>(checked.size())) {
                    checked.push_back(name);
                    return;
                }
                require(index < static_cast<int>(checked.size()), "a unit told again was told before");
                retold = true;
                checked[static_cast<std::size_t>(index)] = name;
            },
            kept);
        require(checked.size() <= 24, "the check tells 24 units at most");
        require(std::set<std::string>(checked.begin(), checked.end()).size() == checked.size(),
                "the check tells a name once");
        int told = 0;       // units told in the first round
        int toldAgain = 0;  // and again, after a later line turned the list
        std::vector<std::string> names;
        try {
            loadunitlist(w.m, [&](int index, const std::string& name) {
                if (index == told && toldAgain == 0) {
                    names.push_back(name);
                    ++told;
                } else {
                    require(index == toldAgain && index < told, "units told again are told in file order");
                    names[static_cast<std::size_t>(index)] = name;
                    ++toldAgain;
                }
                require(w.m.s.unitnames[static_cast<std::size_t>(index)] == name, "the name is stored");
            });
            require(told == static_cast<int>(lines.size()) && told <= 24, "a list that reads has every line");
            std::vector<std::string> texts;
            TextRule rule;
            for (const auto& line : lines) {
                std::string text = encrypted ? decryptline(line, w.m.sys.cipherkey) : line;
                if (texts.empty()) text = std::string(withoutByteOrderMark(text));
                rule.see(text);
                texts.push_back(text);
            }
            for (std::size_t i = 0; i < texts.size(); ++i)
                require(names[i] == decodeText(texts[i], rule.code()),
                        "a unit name is its line deciphered, as text by the rule on the whole list");
            require(kept.errors.empty() && checked == names, "the check reads it alike");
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
