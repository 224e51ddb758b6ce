#include "files/UnitList.h"

#include <map>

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
    return m.contentPath(module + kSeparator + "units" + m.s.unitext);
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
    TextMix mix;
    InputFile list(disk, path);
    int count = 0;
    std::map<std::string, int> lineOf;  // of each name told
    for (int line = 1; !disk.atEnd(list.number()); ++line) {
        std::string name = disk.readLine(list.number());
        if (count == kMaxUnits) {
            problems.error(ProgramError::content(path, line,
                                                 "The unit list has more than 24 lines; a module holds at most 24 "
                                                 "units, and only the first 24 are shown."));
            break;
        }
        if (warnings && !m.s.encrypted)
            if (std::string fault = cipherLineFault(name, CipherDirection::Encipher, m.sys.cipherkey); !fault.empty())
                problems.warning(ProgramError::content(path, line, encipheringWarning(fault)));
        if (m.s.encrypted) {
            try {
                name = decryptline(name, m.sys.cipherkey);
            } catch (const ProgramError&) {
                problems.error(ProgramError::content(path, line, "The line is too long to decipher."));
                continue;
            }
        }
        if (warnings) mix.see(line == 1 ? withoutByteOrderMark(name) : std::string_view(name), line);
        if (auto [at, added] = lineOf.emplace(name, line); !added) {
            problems.error(ProgramError::content(path, line,
                                                 "The unit list names the unit \"" + name +
                                                     "\" a second time (first at line " + std::to_string(at->second) +
                                                     ")."));
            continue;
        }
        entry(m.s.unitnames, count) = name;
        onUnit(count, name, line);
        ++count;
    }
    list.close();
    if (mix.mixed()) problems.warning(mixedEncodings(path, mix));
}
