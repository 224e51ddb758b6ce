/*
 * Takes the program from the choice of a data folder to the first screen. Main stores the folder
 * before calling opendatafolder, which works from the shared state. The content folder is settled
 * before the screen's Init runs.
 */
#include "core/Startup.h"

#include "core/ContentFolder.h"
#include "core/FolderInUse.h"
#include "core/Module1.h"
#include "platform/Boxes.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"

std::string asDataFolder(const std::string& path) {
    std::string folder = path;
    // "/a//" becomes "/a/", and "//" becomes "/".
    while (folder.size() > 1 && folder.back() == kSeparator && folder[folder.size() - 2] == kSeparator)
        folder.pop_back();
    if (folder.empty() || folder.back() != kSeparator) folder.push_back(kSeparator);
    return folder;
}

int Main(Module1& m, BrowseOwner& drive, FirstScreen& form1) {
    std::string path = drive.GetBrowseFolder(kDataFolderPrompt);
    drive.unload();
    if (path.empty()) return 0;
    m.s.datafolder = asDataFolder(path);
    return opendatafolder(m, form1) ? 0 : 1;
}

bool opendatafolder(Module1& m, FirstScreen& form1) {
    m.s.contentfolder = contentFolderOf(m.sys.commandline, m.sys.programfolder, m.sys.disk);
    try {
        // Called only for its error, which shows that the folder cannot be reached.
        m.sys.disk.attributes(m.s.datafolder);
    } catch (const ProgramError&) {
        m.sys.boxes.ok("Error #502-Sorry, no such directory.", kProgramTitle, BoxIcon::Critical);
        return false;
    }
    // Claimed before the screen is loaded, so a folder in use ends the program with no screen
    // shown.
    claimDataFolder(m);
    form1.load();
    form1.Init();
    form1.show();
    return true;
}
