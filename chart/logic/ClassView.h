#pragma once
#include <optional>
#include <string>
#include <vector>

#include "chart/logic/Content.h"
#include "chart/logic/Document.h"
#include "chart/logic/Facts.h"

namespace chart {

// A learner's data folder inside a class folder (as on a shared school drive).
struct LearnerFolder {
    std::string path;      // as given joined with the names below it
    std::string relative;  // below the class folder ("3b/Ann")
};

// Every folder below classFolder that holds data/record.txt or data/record.enc, in name order. A
// learner's folder is not searched further, links are not followed, and the search goes at
// most kClassDepth folders deep.
std::vector<LearnerFolder> findLearnerFolders(const std::string& classFolder);
inline constexpr int kClassDepth = 6;

// One learner's one module/unit pair.
struct ClassRow {
    std::string learner;  // the user name of the pair's last run; the folder's name when that is empty
    LearnerFolder folder;
    std::string module, unit;
    std::size_t runs = 0;
    int lastRunDay = 0;
    double lastRight = 0, lastWrong = 0;             // the best run of the last charted day
    std::optional<double> rightFactor, wrongFactor;  // weekly celerations of the current phase
    std::optional<int> aimMetDay;
    std::optional<Decision> decision;
};

struct ClassTable {
    std::string folder;
    std::vector<ClassRow> rows;         // by folder, then the log's pairs in order of their first run
    std::size_t learners = 0;           // folders whose log was read
    std::vector<std::string> problems;  // "3b/Ann: Cannot read ...", one a folder not read
    std::size_t linesSkipped = 0;       // lines of all logs that are no record line
};

// The rows of one learner's log, with the same facts as the learner's own chart.
std::vector<ClassRow> classRowsOf(const LoadedLog& log, const LearnerFolder& folder,
                                  const std::optional<ContentInfo>& content, const std::string& key, int fitDays);
ClassTable loadClass(const std::string& classFolder, const std::optional<ContentInfo>& content, const std::string& key,
                     int fitDays, bool preferEnciphered);

// The table's columns and a row's cells, as the window and the CSV show them.
const std::vector<std::string>& classColumns();
std::vector<std::string> classCells(const ClassRow& row);
// The Folder cell of the window: the folder below the class folder without its own name where
// that is the learner's name ("4a" for Ann in 4a/Ann, nothing for Ann in Ann), so that the column
// does not repeat the Learner one. The CSV keeps the whole folder: it is data for other programs.
std::string shownFolder(const ClassRow& row);
// Header and one line a row, CR LF; a name a spreadsheet would run as a formula, or that begins
// with "'", quoted after a "'" (files/SpreadsheetCell.h).
std::string classCsv(const ClassTable& table);
// "30 learners, 42 rows" and what could not be read.
std::string classStatus(const ClassTable& table);

}  // namespace chart
