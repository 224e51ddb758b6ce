#include "core/FolderInUse.h"

#include "core/Module1.h"
#include "platform/Boxes.h"
#include "platform/Disk.h"
#include "platform/ProgramEnd.h"

void claimDataFolder(Module1& m) {
    if (m.sys.disk.claimDataFolder(m.s.datafolder)) return;
    m.sys.boxes.ok(kFolderInUseText, kProgramTitle, BoxIcon::Critical);
    m.sys.end.endAfterError();
}
