/*
 * Binds the user file functions to the shared state, supplying its disk and the path from
 * userFilePath.
 */
#include "core/UserData.h"

#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"

std::string userFilePath(const Module1& m) { return m.dataPath(kUserFile); }

std::string readStoredName(Module1& m, DiskErrorPolicy& policy) {
    return readStoredName(m.sys.disk, userFilePath(m), policy);
}

void writeNewUserFile(Module1& m, DiskErrorPolicy& policy) {
    writeNewUserFile(m.sys.disk, userFilePath(m), m.s.username, policy);
}

StoredLimit readStoredLimit(Module1& m) { return readStoredLimit(m.sys.disk, userFilePath(m)); }

// Only timelimit is handed over; the username in m.s plays no part here.
PendingClose rewriteUserFile(Module1& m) { return rewriteUserFile(m.sys.disk, userFilePath(m), m.s.timelimit); }
