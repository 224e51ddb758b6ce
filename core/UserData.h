#pragma once
#include <string>

#include "files/UserFile.h"
#include "platform/PendingClose.h"

class DiskErrorPolicy;
class Module1;

// The drill program's user file: the one in the learner's data folder, read and written on the
// shared state.
std::string userFilePath(const Module1& m);

// Identification's reading and writing, under its disk error policy.
// Line 1, the stored name as text; empty when its reading was skipped.
std::string readStoredName(Module1& m, DiskErrorPolicy& policy);
// A new user file: username and the default limit.
void writeNewUserFile(Module1& m, DiskErrorPolicy& policy);

// The limit the practice screen starts from (see the file's own reader).
StoredLimit readStoredLimit(Module1& m);

// A unit start: line 1 as it stands and line 2 for timelimit, then every file closed; the flush
// of the new file goes on in the PendingClose.
PendingClose rewriteUserFile(Module1& m);
