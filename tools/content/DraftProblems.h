#pragma once
#include <string>
#include <vector>

#include "tools/content/ContentCheck.h"
#include "tools/content/ContentDraft.h"

class Disk;

// Where a problem of a draft lies, for the window to go to it.
struct DraftPlace {
    enum class Kind { Folder, Module, Unit, Aim, Switches, Cell };
    Kind kind = Kind::Folder;
    int module = -1;
    int unit = -1;
    int frame = -1;
    int column = -1;  // 0 the question, 1 the answer
    int lineInCell = -1;
};

struct DraftProblem {
    CheckProblem problem;
    DraftPlace place;
    bool blocksSave = false;  // Save would change the content silently or could not write it
};

struct DraftReport {
    std::vector<DraftProblem> problems;
    CheckReport check;  // what vantaro-content check says of the draft once saved
    bool saveBlocked() const;
};

// The problems of a draft: first what keeps it from being saved as it stands (names that cannot
// be used, lines that would change the unit's layout, lines the cipher cannot take), then the
// content check's own report, run on the files Save would write laid over the folder.
DraftReport draftProblems(Disk& disk, const ContentDraft& draft, const DraftOrigins& origins, const std::string& key);

// Where line `line` (from 1) of a unit's file lies in the unit.
DraftPlace placeOfUnitLine(const UnitText& unit, int line);
