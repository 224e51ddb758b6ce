#include "files/UnitList.h"

#include "core/Module1.h"
#include "files/InputFile.h"
#include "files/LineCipher.h"
#include "files/SafeNames.h"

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
    const std::string path = unitListPath(m);
    Disk& disk = m.sys.disk;
    if (!disk.fileExists(path)) throw ProgramError::content(path, 0, "The unit list does not exist.");
    InputFile list(disk, path);
    int count = 0;
    while (!disk.atEnd(list.number())) {
        std::string name = disk.readLine(list.number());
        if (count == kMaxUnits)
            throw ProgramError::content(path, count + 1,
                                        "The unit list has more than 24 lines; a module holds at most 24 units, "
                                        "and only the first 24 are shown.");
        if (m.s.encrypted) {
            try {
                name = decryptline(name, m.sys.cipherkey);
            } catch (const ProgramError&) {
                throw ProgramError::content(path, count + 1, "The line is too long to decipher.");
            }
        }
        entry(m.s.unitnames, count) = name;
        onUnit(count, name);
        ++count;
    }
    list.close();
}
