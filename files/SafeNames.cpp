/*
 * Guards the names that become parts of file paths. Each check returns quietly when the name is
 * usable and otherwise throws a content error that carries the list file to look in, so callers
 * must run them before they open anything under such a name.
 */
#include "files/SafeNames.h"

#include "files/ModuleList.h"
#include "files/UnitList.h"
#include "platform/ProgramError.h"

namespace {

void requireSafeName(const std::string& name, const std::string& kind, const std::string& listFile) {
    if (isSafeName(name)) return;
    std::string shown;
    // A NUL is spelled out as a backslash and a zero, so that it can be seen in the message.
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw ProgramError::content(
        listFile, 0, "The " + kind + " name \"" + shown + "\" cannot be used: it would lead outside its folder.");
}

}  // namespace

bool isSafeName(const std::string& name) {
    // Only the whole name counts here: "..b" is an ordinary file name and passes.
    if (name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The module is checked first because its name goes into the path of the unit list, which the
// unit's errors then cite.
void requireSafeNames(const ContentPlace& place, const std::string& module, const std::optional<std::string>& unit) {
    requireSafeName(module, "module", place.path(kModuleListFile));
    if (!unit) return;
    const std::string list = unitListPath(place, module);
    requireSafeName(*unit, "unit", list);
    // Read as a unit file, the list would give the learner its own lines as frames or a box
    // about a file that is no unit file at all.
    if (*unit == kUnitListStem)
        throw ProgramError::content(list, 0,
                                    std::string("The unit name \"") + kUnitListStem +
                                        "\" cannot be used: its unit file would be " + kUnitListStem + place.unitext +
                                        ", the unit list itself.");
}

void requireFileNameLength(const std::string& fileName, const std::string& listFile) {
    // The size is in bytes, not characters: 255 still passes, 256 throws.
    if (fileName.size() <= kMaxFileName) return;
    throw ProgramError::content(listFile, 0,
                                "The file name that the module and unit names make is " +
                                    std::to_string(fileName.size()) + " bytes long; a file name holds at most " +
                                    std::to_string(kMaxFileName) + ".");
}
