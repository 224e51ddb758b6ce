/*
 * Builds the table of a class, with a row for each pair that pairsOf finds in a learner's log.
 * loadClass drives the work: findLearnerFolders lists the folders, loadLog reads each, and
 * classRowsOf turns a log into rows. classCsv then writes the table as text and classStatus sums
 * it up in a line. classColumns and classCells must keep the same order, since cells are matched
 * to headings by position alone.
 */
#include "chart/logic/ClassView.h"

#include <algorithm>
#include <filesystem>

#include "chart/logic/Calendar.h"
#include "chart/logic/CsvExport.h"
#include "chart/logic/Runs.h"
#include "files/NumberForms.h"
#include "files/SpreadsheetCell.h"
#include "platform/TextCode.h"

namespace chart {
namespace fs = std::filesystem;
namespace {

// symlink_status does not follow links, so a link to a log does not count. A failed lookup gives
// false instead of throwing.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

bool holdsLog(const fs::path& folder) {
    return isRegularFile(folder / "data" / "record.txt") || isRegularFile(folder / "data" / "record.enc");
}

// Depth 1 means the children of top, and kClassDepth is the deepest level looked at. A folder that
// holds a log is taken and not searched further. The class folder itself is not tested for a log.
void search(const fs::path& folder, const fs::path& top, int depth, std::vector<LearnerFolder>& found) {
    std::error_code ec;
    std::vector<fs::path> children;
    // With the error_code forms, an unreadable folder or a failed step ends the loop without
    // throwing, and the children found so far are still used.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // Links to folders are left out, so a link back to a parent cannot send the search in
        // circles.
        if (it->symlink_status(kind).type() == fs::file_type::directory) children.push_back(it->path());
    }
    // The iterator promises no order; sorting keeps the order of the rows the same from one load
    // to the next.
    std::sort(children.begin(), children.end());
    for (const fs::path& child : children) {
        if (holdsLog(child)) found.push_back({child.string(), child.lexically_relative(top).string()});
        else if (depth < kClassDepth) search(child, top, depth + 1, found);
    }
}

std::string dateOr(const std::optional<int>& day) { return day ? isoDate(*day) : std::string(); }
std::string factorOr(const std::optional<double>& factor) {
    return factor ? celerationFactorText(*factor) : std::string();
}

}  // namespace

std::vector<LearnerFolder> findLearnerFolders(const std::string& classFolder) {
    std::vector<LearnerFolder> found;
    search(fs::path(classFolder), fs::path(classFolder), 1, found);
    return found;
}

std::vector<ClassRow> classRowsOf(const LoadedLog& log, const LearnerFolder& folder,
                                  const std::optional<ContentInfo>& content, const std::string& key, int fitDays) {
    std::vector<ClassRow> rows;
    for (const Pair& pair : pairsOf(log.data)) {
        ChartInput input = chartInputFor(log, pair, content, key, fitDays);
        ChartFacts facts = chartFacts(input);
        ClassRow row;
        // The folder's own name stands in for an empty user name.
        row.learner = input.user.empty() ? fs::path(folder.path).filename().string() : input.user;
        row.folder = folder;
        row.module = pair.module;
        row.unit = pair.unit;
        row.runs = pair.runs;
        if (!input.points.empty()) {
            const DayPoint& last = input.points.back();
            row.lastRunDay = last.day;
            row.lastRight = last.run.rightPerMinute;
            row.lastWrong = last.run.wrongPerMinute;
        }
        // A side without a fit sets no factor here, as its weekly growth is unknown, which is not
        // the same as x1.0.
        if (facts.right) row.rightFactor = facts.right->weeklyFactor();
        if (facts.wrong) row.wrongFactor = facts.wrong->weeklyFactor();
        row.aimMetDay = facts.aimMetDay;
        row.decision = facts.decision;
        rows.push_back(std::move(row));
    }
    return rows;
}

ClassTable loadClass(const std::string& classFolder, const std::optional<ContentInfo>& content, const std::string& key,
                     int fitDays, bool preferEnciphered) {
    ClassTable table;
    table.folder = classFolder;
    const KnownNames known = content ? content->known : KnownNames{};
    for (const LearnerFolder& folder : findLearnerFolders(classFolder)) {
        LoadedLog log = loadLog(folder.path, preferEnciphered, key, known);
        // A failed log adds only its message, not a learner or rows, and the next folder is still
        // read.
        if (!log.problem.empty()) {
            table.problems.push_back(folder.relative + ": " + log.problem);
            continue;
        }
        ++table.learners;
        table.linesSkipped += log.data.skipped;
        std::vector<ClassRow> rows = classRowsOf(log, folder, content, key, fitDays);
        table.rows.insert(table.rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    return table;
}

const std::vector<std::string>& classColumns() {
    static const std::vector<std::string> columns = {"Learner",
                                                     "Folder",
                                                     "Module",
                                                     "Unit",
                                                     "Runs",
                                                     "Last run",
                                                     "Right per minute",
                                                     "Wrong per minute",
                                                     "Right celeration",
                                                     "Wrong celeration",
                                                     "Aim met",
                                                     "Decision due"};
    return columns;
}

// A lastRunDay of 0 counts as no run and gives an empty cell, as do a missing factor, aim day or
// decision.
std::vector<std::string> classCells(const ClassRow& r) {
    return {r.learner,
            r.folder.relative,
            r.module,
            r.unit,
            std::to_string(r.runs),
            r.lastRunDay ? isoDate(r.lastRunDay) : std::string(),
            minutesBoxNumber(r.lastRight),
            minutesBoxNumber(r.lastWrong),
            factorOr(r.rightFactor),
            factorOr(r.wrongFactor),
            dateOr(r.aimMetDay),
            r.decision ? isoDate(r.decision->sinceDay) : std::string()};
}

// Gives the folder to show beside the learner without repeating the name: 5a/Ann gives 5a for the
// learner Ann, but stays whole for a learner named Bo. A folder directly in the class folder gives
// an empty text when the names agree.
std::string shownFolder(const ClassRow& r) {
    const fs::path relative(r.folder.relative);
    // A folder's name is the file system's bytes, the learner's name text (or those same bytes).
    const std::string name = relative.filename().string();
    if (name != r.learner && decodeByRule(name) != r.learner) return r.folder.relative;
    return relative.parent_path().string();
}

std::string classCsv(const ClassTable& table) {
    // The names come from the learners' files and folders, and a spreadsheet must not run them;
    // the other cells are numbers and dates the chart writes (none negative: the log's reader
    // takes no negative rate), left as they are.
    constexpr std::size_t kNameColumns = 4;  // Learner, Folder, Module, Unit
    auto line = [](const std::vector<std::string>& cells) {
        std::string out;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += ',';
            // The test goes by position and covers the heading line too, so a name column placed
            // after the fourth would not be marked.
            if (i < kNameColumns && needsSpreadsheetMark(cells[i])) out += csvQuoted(spreadsheetCell(cells[i]));
            else out += csvField(cells[i]);
        }
        return out + "\r\n";
    };
    std::string out = line(classColumns());
    for (const ClassRow& r : table.rows) out += line(classCells(r));
    return out;
}

// Learners and rows are given even at 0, as in "0 learners, 0 rows"; the other parts appear only
// when there is something to count.
std::string classStatus(const ClassTable& table) {
    auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string s = count(table.learners, "learner", "learners") + ", " + count(table.rows.size(), "row", "rows");
    // Counts rows, so a learner with decisions due on two pairs counts twice.
    std::size_t due = std::count_if(table.rows.begin(), table.rows.end(), [](const ClassRow& r) { return r.decision; });
    if (due) s += ", " + count(due, "decision due", "decisions due");
    if (table.linesSkipped) s += "; " + count(table.linesSkipped, "line", "lines") + " skipped as no record line";
    if (!table.problems.empty()) {
        s += "; " + count(table.problems.size(), "folder", "folders") + " not read:";
        for (const std::string& p : table.problems) s += " " + p + ";";
        // The loop puts a semicolon after each problem; this takes off the last one.
        s.pop_back();
    }
    return s;
}

}  // namespace chart
