#include "chart/logic/Document.h"

#include <filesystem>

#include "chart/logic/CsvExport.h"
#include "chart/logic/Plural.h"
#include "chart/logic/Runs.h"

namespace chart {
namespace {
std::string join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}
bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

LoadedLog loadLog(const std::string& dataFolder, bool preferEnciphered, const std::string& key,
                  const KnownNames& known) {
    LoadedLog log;
    std::string folder = join(dataFolder, "data");
    if (!isFile(join(folder, "record.txt")) && !isFile(join(folder, "record.enc")) &&
        (isFile(join(dataFolder, "record.txt")) || isFile(join(dataFolder, "record.enc"))))
        folder = dataFolder;
    const std::string plain = join(folder, "record.txt"), enciphered = join(folder, "record.enc");
    log.notes = readNotesFile(join(folder, kNotesFileName));
    log.enciphered = preferEnciphered ? isFile(enciphered) : !isFile(plain) && isFile(enciphered);
    log.path = log.enciphered ? enciphered : plain;
    auto bytes = readFileBytes(log.path);
    if (!bytes) {
        log.problem = "No record log in " + folder + " (looked for record.txt and record.enc)";
        if (isFile(log.path)) log.problem = "Cannot read " + log.path;
        return log;
    }
    log.data = log.enciphered ? readEncipheredLog(*bytes, key, known) : readPlainLog(*bytes, known);
    return log;
}

std::string statusLine(const LoadedLog& log) {
    if (!log.problem.empty()) return log.problem;
    std::string name = std::filesystem::path(log.path).filename().string();
    std::string s =
        name + ": " + counted(log.data.runs.size(), "run", "runs") + " in " + counted(log.data.lines, "line", "lines");
    if (log.data.skipped) {
        s += ", " + std::to_string(log.data.skipped) + " line" + (log.data.skipped == 1 ? "" : "s") +
             " skipped (not a record line:";
        for (std::size_t n : log.data.skippedLines) s += " " + std::to_string(n);
        if (log.data.skipped > log.data.skippedLines.size()) s += " ...";
        s += ")";
    }
    if (!log.notes.problem.empty()) s += "; " + log.notes.problem;
    std::vector<std::size_t> unread = log.notes.notes.unreadLines();
    if (!unread.empty()) {
        s += "; " + std::string(kNotesFileName) + ": " + std::to_string(unread.size()) + " line" +
             (unread.size() == 1 ? "" : "s") + " not read, kept as " + (unread.size() == 1 ? "it is" : "they are") +
             " (";
        for (std::size_t i = 0; i < unread.size() && i < 20; ++i) s += (i ? " " : "") + std::to_string(unread[i]);
        s += unread.size() > 20 ? " ...)" : ")";
    }
    return s;
}

ChartInput chartInputFor(const LoadedLog& log, const Pair& pair, const std::optional<ContentInfo>& content,
                         const std::string& key, int fitDays) {
    ChartInput input;
    input.module = pair.module;
    input.unit = pair.unit;
    std::vector<RunRecord> runs = runsOf(log.data.runs, pair.module, pair.unit);
    if (!runs.empty()) input.user = runs.back().user;
    input.points = bestOfDay(runs);
    if (content) input.aim = aimOf(*content, pair.module, pair.unit, key);
    input.aimNote = log.notes.notes.aimOf(pair.module, pair.unit);
    input.phases = log.notes.notes.phasesOf(pair.module, pair.unit);
    input.fitDays = fitDays;
    input.status = statusLine(log);
    return input;
}

std::string chartCsv(const ChartInput& input, const std::vector<RunRecord>& runs, bool bestOfDay) {
    ChartFacts facts = chartFacts(input);
    std::set<int> flagged(facts.flaggedDays.begin(), facts.flaggedDays.end());
    if (!bestOfDay) return csvOf(runs, flagged);
    std::vector<RunRecord> best;
    best.reserve(input.points.size());
    for (const DayPoint& p : input.points) best.push_back(p.run);
    return csvOf(best, flagged);
}

}  // namespace chart
