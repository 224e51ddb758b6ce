#pragma once
#include <string>

#include "platform/FolderLock.h"

class Disk;

// One run of the content tool on its content folder: the folder held against every other run
// while this lives, and what a run ended midway (killed) left there put right
// first: its change undone, and the hidden new files of the tool's replacements removed (those
// of modules.txt, of the unit lists and of the unit files the lists name; nothing another
// program writes). A folder that cannot be held (not there yet, or on a file system without
// locks) is left as it is, since another run may be at work in it.
class FolderClaim {
public:
    // Throws a content error naming the folder when another run holds it. A line for notes
    // (standard error) says when a change was undone.
    FolderClaim(Disk& disk, const std::string& folder, const std::string& key, std::string& notes);

private:
    FolderLock lock_;
};
