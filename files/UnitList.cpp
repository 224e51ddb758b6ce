#include "files/UnitList.h"

#include <map>
#include <vector>

#include "core/Module1.h"
#include "files/ContentCipher.h"
#include "files/ContentProblems.h"
#include "files/InputFile.h"
#include "files/LineCipher.h"
#include "files/SafeNames.h"
#include "platform/TextCode.h"

namespace {
constexpr int kMaxUnits = 24;
}

std::string unitListPath(const Module1& m, const std::string& module) {
    return m.contentPath(module + kSeparator + kUnitListStem + m.s.unitext);
}

std::string unitListPath(const Module1& m) {
    requireSafeNames(m, m.s.modulenum);
    return unitListPath(m, entry(m.s.modulenames, m.s.modulenum));
}

void loadunitlist(Module1& m, const std::function<void(int, const std::string&)>& onUnit) {
    FirstErrorThrown problems;
    readunitlist(
        m, [&](int index, const std::string& name, int) { onUnit(index, name); }, problems);
}

void readunitlist(Module1& m, const std::function<void(int, const std::string&, int)>& onUnit,
                  ContentProblems& problems) {
    const std::string path = unitListPath(m);
    Disk& disk = m.sys.disk;
    if (!disk.fileExists(path)) {
        problems.error(ProgramError::content(path, 0, "The unit list does not exist."));
        return;
    }
    const bool warnings = problems.wantsWarnings();
    const bool cipherFaults = warnings && !m.s.encrypted && problems.wantsCipherFaults();
    TextMix mix;
    InputFile list(disk, path);
    int count = 0;
    // Equal bytes are equal names: the whole list reads by one verdict of the text rule.
    std::map<std::string, int> lineOf;  // of each name told
    std::vector<int> unitLines;         // the line of each unit told
    // Each name is made text as it is read, deciphered first when the content is enciphered.
    LineByLineText texts;
    for (int line = 1; !disk.atEnd(list.number()); ++line) {
        std::string name = disk.readLine(list.number());
        if (count == kMaxUnits) {
            problems.error(ProgramError::content(path, line,
                                                 "The unit list has more than 24 lines; a module holds at most 24 "
                                                 "units, and only the first 24 are shown."));
            break;
        }
        if (cipherFaults)
            if (std::string fault = cipherLineFault(name, CipherDirection::Encipher, m.sys.cipherkey); !fault.empty())
                problems.cipherFault(ProgramError::content(path, line, fault));
        if (m.s.encrypted) {
            try {
                name = decryptline(name, m.sys.cipherkey);
            } catch (const ProgramError&) {
                problems.error(ProgramError::content(path, line, "The line is too long to decipher."));
                continue;
            }
        }
        if (line == 1) name.erase(0, name.size() - withoutByteOrderMark(name).size());
        if (warnings) mix.see(name, line);
        if (auto [at, added] = lineOf.emplace(name, line); !added) {
            problems.error(ProgramError::content(path, line,
                                                 "The unit list names the unit \"" + decodeByRule(name) +
                                                     "\" a second time (first at line " + std::to_string(at->second) +
                                                     ")."));
            continue;
        }
        const std::string& text = entry(m.s.unitnames, count) = texts.text(name);
        unitLines.push_back(line);
        onUnit(count, text, line);
        ++count;
    }
    list.close();
    // A later line that is no UTF-8 makes the whole list Windows-1252: the units told before it
    // are told again with their text as that.
    for (int i = 0; i < static_cast<int>(texts.linesToReadAgain()); ++i) {
        std::string& text = entry(m.s.unitnames, i);
        text = decodeText(text, TextCode::Cp1252);
        onUnit(i, text, unitLines[static_cast<std::size_t>(i)]);
    }
    if (mix.mixed()) problems.warning(mixedEncodings(path, mix));
}
