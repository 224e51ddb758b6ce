#pragma once
#include <string>
#include <vector>

#include "tools/content/ContentDraft.h"
#include "tools/content/FolderChange.h"

class Disk;

// A file of the draft as Save would write it.
struct DraftFile {
    std::string path;
    std::vector<std::string> text;       // its lines as text
    std::vector<std::string> stored;     // as the disk would hold them: code, mark and cipher
    const StoredFile* origin = nullptr;  // the file it was opened from, if any
    bool changed = false;                // differs from its origin in place or text
    bool becameUtf8 = false;
    // Lines the cipher cannot take (from 1) with why; the stored line is left plain there.
    std::vector<std::pair<int, std::string>> cipherFaults;
    int module = -1;  // the module it belongs to, -1 for the module list
    int unit = -1;    // the unit it is the file of, -1 for a list
};

// Every file of the draft: the module list, then each module's unit list and unit files. A unit
// that could not be read and stays untouched is left out: its file stays as it is.
std::vector<DraftFile> draftFiles(const ContentDraft& draft, const DraftOrigins& origins, const std::string& key);

// The files of the origins that the draft no longer has (removed, renamed, or moved by the cipher
// to the other extension).
std::vector<const StoredFile*> vacatedFiles(const ContentDraft& draft, const DraftOrigins& origins,
                                            const std::vector<DraftFile>& files);

struct SavePlan {
    FolderChange change{std::string()};
    std::vector<std::string> written;
    std::vector<std::string> removed;
    std::vector<std::string> becameUtf8;
    // Files Save would write over or remove that differ on the disk from what was opened (or that
    // appeared since): the teacher chooses before they go.
    std::vector<std::string> changedOnDisk;
    DraftOrigins after;  // the origins once the plan is applied
    bool empty() const { return written.empty() && removed.empty(); }
};

// What Save writes: only the files that changed, each whole, through one FolderChange. Refuses,
// as a content error, a draft whose names would lead outside the folder or whose lines the
// cipher cannot take (the problems list shows them first).
SavePlan planSave(Disk& disk, const ContentDraft& draft, const DraftOrigins& origins, const std::string& key);
