#include "chart/logic/HardestFrames.h"

#include <algorithm>
#include <filesystem>

#include "chart/logic/Calendar.h"
#include "chart/logic/CsvExport.h"
#include "chart/logic/FrameLogFile.h"
#include "chart/logic/FrameView.h"
#include "chart/logic/Plural.h"
#include "files/SpreadsheetCell.h"
#include "platform/PosixDisk.h"

namespace chart {
namespace {

// The first day of the window that ends on last.
int windowStart(int last) { return last - (kHardestDays - 1); }

}  // namespace

void LearnerMisses::add(const FrameLine& line) {
    const std::optional<int> day = parseIsoDate(line.date);
    if (!day) return;  // the reader took it for a date; the calendar did not
    if (!lastDay_ || *day > *lastDay_) lastDay_ = *day;
    if (line.kind != RunKind::Timing || line.mark != FrameMark::Wrong || *day < windowStart(*lastDay_)) return;
    auto& days = byDay_[FrameKey{line.module, line.unit, line.frame, line.fingerprint}];
    if (days[*day]++ == 0) ++held_;
    // Now and then, the days that fell out of the window go: what is held stays near the frames
    // missed in two weeks.
    if (held_ > 2 * byDay_.size() * kHardestDays + 1024) prune();
}

void LearnerMisses::prune() {
    held_ = 0;
    for (auto it = byDay_.begin(); it != byDay_.end();) {
        auto& days = it->second;
        days.erase(days.begin(), days.lower_bound(windowStart(*lastDay_)));
        held_ += days.size();
        it = days.empty() ? byDay_.erase(it) : std::next(it);
    }
}

std::map<FrameKey, std::size_t> LearnerMisses::inWindow() const {
    std::map<FrameKey, std::size_t> out;
    if (!lastDay_) return out;
    for (const auto& [key, days] : byDay_) {
        std::size_t wrong = 0;
        for (auto it = days.lower_bound(windowStart(*lastDay_)); it != days.end(); ++it) wrong += it->second;
        if (wrong) out[key] = wrong;
    }
    return out;
}

void addLearner(std::map<FrameKey, HardFrame>& counts, const LearnerMisses& learner) {
    for (const auto& [key, wrong] : learner.inWindow()) {
        HardFrame& f = counts[key];
        f.module = key.module;
        f.unit = key.unit;
        f.frame = key.frame;
        f.fingerprint = key.fingerprint;
        f.wrong += wrong;
        ++f.learners;
    }
}

std::vector<HardFrame> hardestOf(const std::map<FrameKey, HardFrame>& counts) {
    std::vector<HardFrame> out;
    // The map is in module and unit order: each unit's frames lie together.
    for (auto first = counts.begin(); first != counts.end();) {
        auto end = first;
        std::vector<HardFrame> unit;
        while (end != counts.end() && end->first.module == first->first.module && end->first.unit == first->first.unit)
            unit.push_back((end++)->second);
        const std::size_t listed = std::min(kHardestListed, unit.size());
        std::partial_sort(unit.begin(), unit.begin() + static_cast<std::ptrdiff_t>(listed), unit.end(),
                          [](const HardFrame& a, const HardFrame& b) {
                              if (a.wrong != b.wrong) return a.wrong > b.wrong;
                              if (a.learners != b.learners) return a.learners > b.learners;
                              if (a.frame != b.frame) return a.frame < b.frame;
                              return a.fingerprint < b.fingerprint;
                          });
        for (std::size_t i = 0; i < listed; ++i) {
            unit[i].rank = i + 1;
            out.push_back(std::move(unit[i]));
        }
        first = end;
    }
    return out;
}

HardestFrames loadHardestFrames(const std::vector<LearnerFolder>& folders, const std::optional<ContentInfo>& content,
                                const std::string& key) {
    HardestFrames table;
    std::map<FrameKey, HardFrame> counts;
    for (const LearnerFolder& folder : folders) {
        LearnerMisses misses;
        const std::string path = frameLogPath(folder.path);
        auto read = streamFrameLogFile(path, [&misses](const FrameLine& line) { misses.add(line); });
        if (!read) {
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) table.problems.push_back(folder.relative + ": Cannot read " + path);
            else ++table.withoutLog;
            continue;
        }
        ++table.learners;
        table.linesSkipped += read->skipped;
        addLearner(counts, misses);
    }
    table.rows = hardestOf(counts);
    // The questions of the listed units, each unit file read once.
    PosixDisk disk;
    for (auto first = table.rows.begin(); first != table.rows.end();) {
        auto end = std::find_if(first, table.rows.end(),
                                [&](const HardFrame& f) { return f.module != first->module || f.unit != first->unit; });
        UnitQuestions q;
        if (content) q = questionsOf(disk, *content, first->module, first->unit, key);
        for (auto it = first; it != end; ++it) {
            if (!content) it->question = "(no content folder)";
            else if (!q.problem.empty()) it->question = "(unit file not read)";
            else if (static_cast<std::size_t>(it->frame) <= q.firstLines.size())
                it->question = q.firstLines[static_cast<std::size_t>(it->frame - 1)];
            else it->question = "(not in the unit file)";
        }
        first = end;
    }
    return table;
}

HardestFrames loadHardestFrames(const std::string& classFolder, const std::optional<ContentInfo>& content,
                                const std::string& key) {
    return loadHardestFrames(findLearnerFolders(classFolder), content, key);
}

const std::vector<std::string>& hardestColumns() {
    static const std::vector<std::string> columns{"Module",   "Unit",  "Rank",     "Frame",
                                                  "Question", "Wrong", "Learners", "Fingerprint"};
    return columns;
}

std::vector<std::string> hardestCells(const HardFrame& row) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string print(8, '0');
    for (int i = 0; i < 8; ++i) print[static_cast<std::size_t>(7 - i)] = kHex[(row.fingerprint >> (4 * i)) & 0xF];
    return {row.module,
            row.unit,
            std::to_string(row.rank),
            std::to_string(row.frame),
            row.question,
            std::to_string(row.wrong),
            std::to_string(row.learners),
            print};
}

std::string hardestCsv(const HardestFrames& table) {
    auto line = [](const std::vector<std::string>& cells) {
        std::string out;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += ',';
            // Names and questions come from the learners' and the teacher's files.
            const bool text = i == 0 || i == 1 || i == 4;
            if (text && needsSpreadsheetMark(cells[i])) out += csvQuoted(spreadsheetCell(cells[i]));
            else out += csvField(cells[i]);
        }
        return out + "\r\n";
    };
    std::string out = line(hardestColumns());
    for (const HardFrame& r : table.rows) out += line(hardestCells(r));
    return out;
}

std::string hardestStatus(const HardestFrames& table) {
    std::string s = counted(table.learners, "learner's frame log", "learners' frame logs") + " read, the last " +
                    std::to_string(kHardestDays) + " days of each";
    if (table.withoutLog) s += "; " + counted(table.withoutLog, "folder", "folders") + " without one";
    if (table.linesSkipped) s += "; " + counted(table.linesSkipped, "line", "lines") + " skipped (not a frame line)";
    for (const std::string& p : table.problems) s += "; " + p;
    return s;
}

}  // namespace chart
