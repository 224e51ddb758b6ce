/*
 * Resets the counts of the shared state and builds paths from its folders; dataPath adds no
 * separator after datafolder, which must already end with one.
 */
#include "core/Module1.h"

void Module1::resetcounts() {
    s.unitnum = -1;
    s.numright = 0;
    s.numwrong = 0;
    s.numremoved = 0;
    s.elapsed = 0;
}

std::string Module1::dataPath(const std::string& name) const { return s.datafolder + "data" + kSeparator + name; }

std::string Module1::contentPath(const std::string& name) const { return s.contentfolder + kSeparator + name; }
