/*
 * Opens a learner's record log, sums it up in a status line, and gathers one pair's chart input or
 * writes its CSV. loadLog streams the log into a summary and keeps the path, key, names and length
 * beside it. When writeChartCsv needs the runs themselves, readRunsAgain uses these to stream the
 * same stretch of the file once more. The run counts of each day, taken at the opening, then tell
 * whether the second reading found the same number of runs.
 */
#include "chart/logic/Document.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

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

// Reads the log at path, up to limit bytes, handing each run to sink; counts the bytes read.
// Nothing when it cannot be read.
std::optional<LineCounts> streamLog(const std::string& path, bool enciphered, const std::string& key,
                                    const KnownNames& known, std::uint64_t limit, std::uint64_t& read,
                                    const RunSink& sink, std::string_view holding = {}) {
    if (!isFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    read = 0;
    // Returning 0 ends the log for the reader, at the file's end or at limit. The last read is cut
    // to what is left: with limit 100 and 90 bytes read, at most 10 more are asked for, whatever
    // the room.
    LogSource source = [&in, limit, &read](char* into, std::size_t room) -> std::size_t {
        if (read >= limit || !in) return 0;
        in.read(into, static_cast<std::streamsize>(std::min<std::uint64_t>(room, limit - read)));
        const auto got = static_cast<std::size_t>(in.gcount());
        read += got;
        return got;
    };
    LineCounts counts =
        enciphered ? streamEncipheredLog(source, key, known, sink) : streamPlainLog(source, known, sink, holding);
    // A read fault looks like an early end to the reader, so it is told apart here. By then sink
    // may have been given runs, which the caller has to discard.
    if (in.bad()) return std::nullopt;
    return counts;
}

// The runs of one pair, read again as the log was read.
bool readRunsAgain(const LoadedLog& log, const std::string& module, const std::string& unit, const RunSink& sink) {
    std::uint64_t read = 0;
    // Only the plain reader is given this text, and it does not settle the pair: module "a-b" with
    // unit "c" and module "a" with unit "b-c" both make "a-b-c". The comparison of both names
    // below decides.
    const std::string holding = module + "-" + unit;
    auto ofThePair = [&](RunRecord&& r) {
        if (r.module == module && r.unit == unit) sink(std::move(r));
    };
    return streamLog(log.path, log.enciphered, log.key, log.known, log.length, read, ofThePair, holding).has_value();
}

// What a CSV row needs of a run, held while a pass's runs are sorted.
struct TimedRow {
    // The second of the day, to sort by. The day itself is not held, since the row's place in the
    // pass gives it.
    int second;
    double right, wrong, minutes;
};

}  // namespace

LoadedLog loadLog(const std::string& dataFolder, bool preferEnciphered, const std::string& key,
                  const KnownNames& known) {
    LoadedLog log;
    std::string folder = join(dataFolder, "data");
    // dataFolder itself is used only when its data subfolder has neither log; a log in the
    // subfolder wins over one beside it.
    if (!isFile(join(folder, "record.txt")) && !isFile(join(folder, "record.enc")) &&
        (isFile(join(dataFolder, "record.txt")) || isFile(join(dataFolder, "record.enc"))))
        folder = dataFolder;
    const std::string plain = join(folder, "record.txt"), enciphered = join(folder, "record.enc");
    log.notes = readNotesFile(join(folder, kNotesFileName));
    // With the preference, the plain log is still taken when there is no enciphered one. Without
    // it, the enciphered log is taken only when there is no plain one. When neither exists, the
    // path falls to record.txt.
    log.enciphered = preferEnciphered ? isFile(enciphered) : !isFile(plain) && isFile(enciphered);
    log.path = log.enciphered ? enciphered : plain;
    log.key = key;
    log.known = known;
    // No limit on this first reading; log.length receives the bytes read and becomes the limit of
    // each later one.
    auto counts = streamLog(log.path, log.enciphered, key, known, std::numeric_limits<std::uint64_t>::max(), log.length,
                            [&log](RunRecord&& run) { log.data.add(run); });
    if (!counts) {
        log.problem = "No record log in " + folder + " (looked for record.txt and record.enc)";
        if (isFile(log.path)) log.problem = "Cannot read " + log.path;
        // Runs added before a read fault are dropped, so a log with a problem shows no part of its
        // data.
        log.data = LogSummary();
        return log;
    }
    // Sets just the line counts within the summary; the runs that the sink added to the rest of it
    // stay.
    static_cast<LineCounts&>(log.data) = std::move(*counts);
    return log;
}

std::string statusLine(const LoadedLog& log) {
    if (!log.problem.empty()) return log.problem;
    std::string name = std::filesystem::path(log.path).filename().string();
    std::string s =
        name + ": " + counted(log.data.runs, "run", "runs") + " in " + counted(log.data.lines, "line", "lines");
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
        // At most 20 line numbers are listed: 25 unread lines give the count 25, the first 20
        // numbers and " ...".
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
    // A pair without runs in the log leaves the user and the points empty; its aim, notes and
    // status are filled in all the same.
    if (const PairHistory* history = log.data.find(pair.module, pair.unit)) {
        input.user = history->user;
        input.points = history->points();
    }
    if (content) input.aim = aimOf(*content, pair.module, pair.unit, key);
    input.aimNote = log.notes.notes.aimOf(pair.module, pair.unit);
    input.phases = log.notes.notes.phasesOf(pair.module, pair.unit);
    input.fitDays = fitDays;
    input.status = statusLine(log);
    return input;
}

bool writeChartCsv(const LoadedLog& log, const ChartInput& input, bool bestOfDay, std::ostream& out,
                   std::size_t rowsAPass) {
    // The "due" marks come from the same facts as the chart, also when every run is written: each
    // run of a flagged day gets the mark.
    ChartFacts facts = chartFacts(input);
    const std::set<int> flagged(facts.flaggedDays.begin(), facts.flaggedDays.end());
    std::string rows = kRunsCsvHeader;
    auto add = [&](int day, double right, double wrong, double minutes) {
        addCsvRow(rows, day, right, wrong, minutes, flagged.count(day) > 0);
        // Rows go out in pieces of about 64 KiB, so the text held stays small however many runs
        // there are. It also means that out may already hold rows when the result is false.
        if (rows.size() >= (std::size_t(1) << 16)) {
            out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
            rows.clear();
        }
    };
    // Writes what is left in the buffer. A stream that failed on an earlier piece stays failed, so
    // this one test covers all the writes.
    auto finish = [&] {
        out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
        return static_cast<bool>(out);
    };
    if (bestOfDay) {
        for (const DayPoint& p : input.points) add(p.day, p.run.rightPerMinute, p.run.wrongPerMinute, p.run.minutes);
        return finish();
    }
    const PairHistory* history = log.data.find(input.module, input.unit);
    if (!history) return finish();
    if (history->inTimeOrder) {
        // The runs come day after day, each day's as many as counted at the opening.
        auto day = history->days.begin();
        std::size_t ofTheDay = 0;
        bool same = true;
        bool read = readRunsAgain(log, input.module, input.unit, [&](RunRecord&& r) {
            const int d = dayOf(r);
            // Moves on only when the day's count is full. With 2 runs counted on day 100 and 1 on
            // day 101, the third run moves to day 101; if day 101 came after one run, the cursor
            // would stay on day 100 and the mismatch below would clear same.
            if (day != history->days.end() && d != day->first && ofTheDay == day->second.runsThatDay) {
                ++day;
                ofTheDay = 0;
            }
            if (day == history->days.end() || d != day->first) {
                same = false;
                return;
            }
            ++ofTheDay;
            add(d, r.rightPerMinute, r.wrongPerMinute, r.minutes);
        });
        // Runs missing at the end show only here: the cursor must stand on the last day with that
        // day's count full.
        same = same && day != history->days.end() && std::next(day) == history->days.end() &&
               ofTheDay == day->second.runsThatDay;
        return read && same && finish();
    }
    // Runs out of time order: whole days at a time, as many as a pass may hold. Each run goes to
    // the places of its day in the order read, and each day is sorted by time on its own, so a
    // pass holds its runs once and no sorting buffer as large.
    struct Places {
        // The day's rows are pass[first] up to, not including, pass[end]; next is the first place
        // still free.
        std::size_t first, next, end;
    };
    for (auto day = history->days.begin(); day != history->days.end();) {
        std::map<int, Places> places;
        std::size_t held = 0;
        // The first day is taken without a test, so a day larger than rowsAPass still gets a pass
        // and the loop moves on. With rowsAPass 5 and days of 3, 2 and 4 runs, the passes hold 5
        // and 4 runs.
        do {
            places[day->first] = {held, held, held + day->second.runsThatDay};
            held += day->second.runsThatDay;
            ++day;
        } while (day != history->days.end() && held + day->second.runsThatDay <= rowsAPass);
        std::vector<TimedRow> pass(held);
        bool same = true;  // the runs of each day are the ones counted at the opening
        bool read = readRunsAgain(log, input.module, input.unit, [&](RunRecord&& r) {
            auto at = places.find(dayOf(r));
            // Runs of days that belong to another pass are passed over.
            if (at == places.end()) return;
            Places& p = at->second;
            // One run more than counted would land in the next day's places, or beyond the end of
            // pass.
            if (p.next == p.end) same = false;
            else pass[p.next++] = {r.secondOfDay, r.rightPerMinute, r.wrongPerMinute, r.minutes};
        });
        if (!read) return false;
        for (const auto& [d, p] : places) {
            // A day with fewer runs than counted would leave empty rows in its places, so this is
            // tested before any of its rows is written.
            if (p.next != p.end) same = false;
            if (!same) return false;
            // Stable, so runs of the same second keep their order in the log.
            std::stable_sort(pass.begin() + static_cast<std::ptrdiff_t>(p.first),
                             pass.begin() + static_cast<std::ptrdiff_t>(p.end),
                             [](const TimedRow& a, const TimedRow& b) { return a.second < b.second; });
            for (std::size_t i = p.first; i < p.end; ++i) add(d, pass[i].right, pass[i].wrong, pass[i].minutes);
        }
    }
    return finish();
}

}  // namespace chart
