#include "files/UnitList.h"

#include <map>
#include <vector>

#include "files/ContentCipher.h"
#include "files/ContentProblems.h"
#include "files/InputFile.h"
#include "files/LineCipher.h"
#include "files/SafeNames.h"
#include "platform/Disk.h"
#include "platform/TextCode.h"

namespace {
constexpr int kMaxUnits = 24;
}

std::string unitListPath(const ContentPlace& place, const std::string& module) {
    return place.path(module + '/' + kUnitListStem + place.unitext);
}

UnitList readUnitList(Disk& disk, const ContentPlace& place, const std::string& module, ContentProblems& problems,
                      const UnitTold& onUnit) {
    requireSafeNames(place, module);
    UnitList read;
    read.path = unitListPath(place, module);
    const std::string& path = read.path;
    if (!disk.fileExists(path)) {
        problems.error(ProgramError::content(path, 0, "The unit list does not exist."));
        return read;
    }
    const bool warnings = problems.wantsWarnings();
    const bool cipherFaults = warnings && !place.encrypted && problems.wantsCipherFaults();
    TextMix mix;
    InputFile list(disk, path);
    int count = 0;
    // Equal bytes are equal names: the whole list reads by one verdict of the text rule.
    std::map<std::string, int> lineOf;  // of each name told
    // Each name is made text as it is read, deciphered first when the content is enciphered.
    LineByLineText texts;
    for (int line = 1; !disk.atEnd(list.number()); ++line) {
        std::string name = disk.readLine(list.number());
        // Tested before the line is used: count moves only when a unit is stored, so index 23 is
        // the last one onUnit can get.
        if (count == kMaxUnits) {
            problems.error(ProgramError::content(path, line,
                                                 "The unit list has more than 24 lines; a module holds at most 24 "
                                                 "units, and only the first 24 are shown."));
            break;
        }
        if (cipherFaults)
            if (std::string fault = cipherLineFault(name, CipherDirection::Encipher, place.key); !fault.empty())
                problems.cipherFault(ProgramError::content(path, line, fault));
        if (place.encrypted) {
            try {
                name = decryptline(name, place.key);
            } catch (const ProgramError&) {
                problems.error(ProgramError::content(path, line, "The line is too long to decipher."));
                // The loop still advances line here, so later problems name the right line
                // although this one gives no unit.
                continue;
            }
        }
        // Done after deciphering, because a mark inside an enciphered line can't be recognised.
        // The size difference is the mark's length: a 9-byte line with a 3-byte mark gives 9 - 6 =
        // 3 bytes to erase, and a line without one gives 0.
        if (line == 1) name.erase(0, name.size() - withoutByteOrderMark(name).size());
        if (warnings) mix.see(name, line);
        if (auto [at, added] = lineOf.emplace(name, line); !added) {
            problems.error(ProgramError::content(path, line,
                                                 "The unit list names the unit \"" + decodeByRule(name) +
                                                     "\" a second time (first at line " + std::to_string(at->second) +
                                                     ")."));
            continue;
        }
        read.names.push_back(texts.text(name));
        read.lines.push_back(line);
        if (onUnit) onUnit(count, read.names.back(), line);
        ++count;
    }
    list.close();
    // A later line that is no UTF-8 makes the whole list Windows-1252: the units told before it
    // are told again with their text as that.
    for (int i = 0; i < static_cast<int>(texts.linesToReadAgain()); ++i) {
        // Only stored names went through texts, so its count is an index into names.
        std::string& text = read.names[static_cast<std::size_t>(i)];
        text = decodeText(text, TextCode::Cp1252);
        if (onUnit) onUnit(i, text, read.lines[static_cast<std::size_t>(i)]);
    }
    if (mix.mixed()) problems.warning(mixedEncodings(path, mix));
    return read;
}
