#include "core/ContentFolder.h"

#include "core/InstallLayout.h"
#include "core/Module1.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"

namespace {

// Whether the folder holds a module list; whenUnknown where the folder cannot be read.
bool holdsModuleList(Disk& disk, const std::string& folder, bool whenUnknown) {
    try {
        return disk.fileExists(folder + kSeparator + "modules.txt");
    } catch (const ProgramError&) {
        return whenUnknown;
    }
}

}  // namespace

std::string installedSampleFolder(const std::string& programfolder) {
    return programfolder + kSeparator + kSampleFromProgramFolder;
}

std::string contentFolderOf(const std::string& commandline, const std::string& programfolder, Disk& disk) {
    if (!commandline.empty()) return commandline;
    // A program folder that cannot be read stays the content folder: the module list's own box
    // then says what is wrong with it.
    if (holdsModuleList(disk, programfolder, true)) return programfolder;
    std::string sample = installedSampleFolder(programfolder);
    if (holdsModuleList(disk, sample, false)) return sample;
    return programfolder;
}
