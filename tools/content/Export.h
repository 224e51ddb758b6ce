#pragma once
#include <string>
#include <vector>

#include "tools/content/Table.h"

class Disk;

struct ExportRequest {
    std::string content;  // the content folder
    std::string module;
    std::string unit;
    TableFormat format = TableFormat::Tsv;
    bool header = false;  // a first row that names the columns
};

struct ExportResult {
    std::vector<std::string> records;  // the table, a line end to follow each
    int frames = 0;
    std::string unitFile;
    // The options of the import that makes the unit from the table again.
    std::string importOptions;
    // Whether that import gives the unit file back line for line, byte for byte. It does for
    // every unit the import made; a unit written by hand may place its markers elsewhere or use
    // another text code, and then it drills the same but its file differs.
    bool sameFile = true;
    std::vector<std::string> warnings;
};

inline constexpr const char* kQuestionHeader = "Question";
inline constexpr const char* kAnswerHeader = "Answer";

// The question and answer table of a unit. The unit is read first by the drill program's own
// reader: a file it refuses is refused here with the same words.
ExportResult exportTable(Disk& disk, const std::string& key, const ExportRequest& request);

// A text as one word of a shell command line.
std::string shellWord(const std::string& text);
