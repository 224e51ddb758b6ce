#include "tools/content/FolderClaim.h"

#include <vector>

#include "files/SafeNames.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/FolderChange.h"

namespace {

// The files the tool writes in a content folder, as far as its lists can be read.
std::vector<std::string> filesOfTheTool(Disk& disk, const std::string& folder, const std::string& key) {
    std::vector<std::string> files{joinPath(folder, "modules.txt"), undoRecordPath(folder)};
    ModuleListFile modules;
    try {
        modules = readModuleListFile(disk, folder);
    } catch (const ProgramError&) {
        return files;  // the command about to run says what is wrong with it
    }
    for (const auto& module : modules.names) {
        if (!isSafeName(module)) continue;
        const std::string moduleFolder = joinPath(folder, module);
        // Enciphering and deciphering write each list and unit file under the other extension.
        std::vector<std::string> stems{"units"};
        for (const bool encrypted : {false, true}) {
            try {
                const UnitListFile units = readUnitListFile(disk, folder, module, encrypted, key);
                for (const auto& unit : units.names)
                    if (isSafeName(unit)) stems.push_back(unit);
            } catch (const ProgramError&) {
            }
        }
        for (const auto& stem : stems)
            for (const bool encrypted : {false, true})
                files.push_back(joinPath(moduleFolder, stem + unitExtension(encrypted)));
    }
    return files;
}

}  // namespace

FolderClaim::FolderClaim(Disk& disk, const std::string& folder, const std::string& key, std::string& notes) {
    const FolderLock::Result taken = lock_.take(folder);
    if (taken == FolderLock::Result::Busy)
        throw ProgramError::content(folder, 0,
                                    "Another run of vantaro-content is changing this folder; try again when it "
                                    "has finished.");
    if (taken != FolderLock::Result::Taken) return;
    if (undoCutOffChange(disk, folder))
        notes += "vantaro-content: note: " + folder +
                 ": a change that a run ended midway had begun is undone; the folder is as it was before it.\n";
    disk.removeLeftReplacements(filesOfTheTool(disk, folder, key));
}
