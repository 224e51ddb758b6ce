#include "tools/content/ContentFolder.h"

#include "files/FileLines.h"
#include "files/LineCipher.h"
#include "files/ModuleList.h"
#include "files/SafeNames.h"
#include "files/UnitList.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentText.h"

// Only the space character is trimmed, and only the bytes A to Z change, so the bytes of other
// UTF-8 letters stay whole. " Units " gives "units"; a name of blanks alone gives the empty
// string.
std::string trimmedLowered(const std::string& name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = name.find_last_not_of(' ');
    std::string out = name.substr(first, last - first + 1);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string unitExtension(bool encrypted) { return encrypted ? ".enc" : ".txt"; }

ModuleListFile readModuleListFile(Disk& disk, const std::string& folder) {
    ModuleListFile list;
    list.path = joinPath(folder, kModuleListFile);
    list.exists = disk.fileExists(list.path);
    if (!list.exists) return list;
    list.stored = readFileLines(disk, list.path);
    const std::vector<std::string> text = decodeLines(list.stored);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isEncryptLine(text[i])) {
            list.encrypted = true;
            continue;
        }
        list.names.push_back(text[i]);
        list.lines.push_back(static_cast<int>(i + 1));
    }
    return list;
}

UnitListFile readUnitListFile(Disk& disk, const std::string& folder, const std::string& module, bool encrypted,
                              const std::string& key) {
    UnitListFile list;
    list.path = joinPath(joinPath(folder, module), "units" + unitExtension(encrypted));
    list.exists = disk.fileExists(list.path);
    if (!list.exists) return list;
    list.plain = readFileLines(disk, list.path);
    if (encrypted) {
        for (std::size_t i = 0; i < list.plain.size(); ++i) {
            try {
                // Deciphering has to come before decodeLines, which judges the text code from the
                // bytes of the whole file. The error is thrown anew so that it names the list and
                // the line, counted from 1.
                decryptInPlace(list.plain[i], key);
            } catch (const ProgramError&) {
                throw ProgramError::content(list.path, static_cast<int>(i + 1), "The line is too long to decipher.");
            }
        }
    }
    list.names = decodeLines(list.plain);
    return list;
}

std::string nameFault(const std::string& name, bool module) {
    const std::string kind = module ? "module" : "unit";
    // The first fault found is the one told. This test must stay ahead of front() and back()
    // below, which need at least one character.
    if (name.empty()) return "The " + kind + " name is empty.";
    if (name.find_first_of("\r\n") != std::string::npos)
        return "The " + kind + " name holds a line break; a name is one line of its list.";
    if (!isSafeName(name))
        return "The " + kind + " name \"" + name + "\" cannot be used: it would lead outside its folder.";
    if (name.front() == ' ' || name.back() == ' ')
        return "The " + kind + " name \"" + name + "\" begins or ends with a blank, which no learner can see.";
    // Written into modules.txt, such a name would be read back by readModuleListFile as the
    // switch: the module would vanish and the plain content would count as enciphered.
    if (module && isEncryptLine(name))
        return "The module name \"" + name + "\" is the switch line of the module list, not a name.";
    // The tool makes the file: where letter case makes no difference to the file system, as on a
    // USB stick formatted FAT, "Units" would write over the list too.
    if (!module && trimmedLowered(name) == kUnitListStem)
        return "The unit name \"" + name + "\" cannot be used: " +
               (name == kUnitListStem ? "its unit file would be the module's unit list itself."
                                      : "on a file system that ignores letter case, as FAT on a USB stick does, its "
                                        "unit file would be the module's unit list itself.");
    return {};
}

// Identical names give false, so a caller that cares about exact duplicates has to test for them
// itself.
bool lookAlike(const std::string& a, const std::string& b) { return a != b && trimmedLowered(a) == trimmedLowered(b); }
