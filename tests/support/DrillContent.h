#pragma once
#include "core/Module1.h"
#include "platform/testing/TempFolder.h"

// Ann at the module Grammar of the drill fixtures' content, with a data folder in dir.
inline void atDrillContent(Module1& m, const TempFolder& dir) {
    makeFolder(dir / "data");
    m.s.datafolder = dir.path() + "/";
    m.s.contentfolder = VANTARO_FIXTURES "/drill/content";
    m.s.modulenames[0] = "Grammar";
    m.s.modulecaption = "Grammar";
    m.s.unitext = ".txt";
    m.s.username = "Ann";
}
