#include "files/SafeNames.h"

#include "core/Module1.h"
#include "files/ModuleList.h"
#include "files/UnitList.h"
#include "platform/ProgramError.h"

namespace {

void requireSafeName(const std::string& name, const std::string& kind, const std::string& listFile) {
    if (isSafeName(name)) return;
    std::string shown;
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw ProgramError::content(
        listFile, 0, "The " + kind + " name \"" + shown + "\" cannot be used: it would lead outside its folder.");
}

}  // namespace

bool isSafeName(const std::string& name) {
    if (name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

void requireSafeNames(const Module1& m, int moduleIndex, std::optional<int> unitIndex) {
    const std::string& module = entry(m.s.modulenames, moduleIndex);
    requireSafeName(module, "module", m.contentPath(kModuleListFile));
    if (unitIndex) requireSafeName(entry(m.s.unitnames, *unitIndex), "unit", unitListPath(m, module));
}

void requireFileNameLength(const std::string& fileName, const std::string& listFile) {
    if (fileName.size() <= kMaxFileName) return;
    throw ProgramError::content(listFile, 0,
                                "The file name that the module and unit names make is " +
                                    std::to_string(fileName.size()) + " bytes long; a file name holds at most " +
                                    std::to_string(kMaxFileName) + ".");
}
