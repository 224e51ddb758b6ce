#include "core/FolderInUse.h"

#include <string>

#include "core/Module1.h"
#include "platform/Boxes.h"
#include "platform/Disk.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramError.h"

namespace {

// The lock is on data itself, so data must be there before it is taken, and it is taken before
// anything is written there. A data folder that cannot be made now is made by the identification,
// which says why when it cannot either.
void makeDataFolder(Module1& m) {
    const std::string data = m.s.datafolder + "data";
    try {
        if (!m.sys.disk.entryExists(data)) m.sys.disk.createFolder(data);
    } catch (const ProgramError&) {
    }
}

}  // namespace

void claimDataFolder(Module1& m) {
    makeDataFolder(m);
    if (m.sys.disk.claimDataFolder(m.s.datafolder)) return;
    m.sys.boxes.ok(kFolderInUseText, kProgramTitle, BoxIcon::Critical);
    m.sys.end.endAfterError();
}
