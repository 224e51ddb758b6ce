#include "bench/Summary.h"

#include <cstdio>
#include <functional>
#include <optional>

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // With repetitions the library also reports aggregates; of these only the median is kept,
        // while mean, deviation and the like are skipped.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        // Built from function name and arguments only, as in "BM_Cipher/70". Suffixes for manual
        // time or a fixed iteration count are left out, so the rows need not know them.
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        // Once a median is stored, single runs no longer replace it. Until then each run
        // overwrites the one before, so without repetitions the last run counts.
        if (!median && fromMedian_[name]) continue;
        Figure f;
        // The reported time is in the benchmark's own unit; 12.5 with milliseconds is divided by
        // 1000 and kept as 0.0125 s.
        f.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [key, counter] : run.counters) f.counters[key] = counter.value;
        figures_[name] = f;
        fromMedian_[name] = median;
    }
}

namespace {

// Decides both how a counter is scaled when looked up and how the value is printed.
enum class Unit { Time, Rate, Megabytes };

// Where a value of the summary comes from: a benchmark's time, or one of its counters (kept in
// milliseconds, bytes per second or megabytes, by the unit).
struct Source {
    const char* benchmark;
    // Null means the benchmark's time. Rows in Rate or Megabytes need a counter in both sources,
    // since a time would be returned in seconds whatever the unit.
    const char* counter = nullptr;
};

// One line of the table. The goal text is only printed; met does the deciding, so the two must be
// changed together.
struct Row {
    const char* what;
    Source figure;
    Source baseline;
    const char* goal;
    // Whether the figure meets its goal, given the figure and the baseline.
    std::function<bool(double, double)> met;
    Unit unit = Unit::Time;
};

// Takes seconds, bytes per second or megabytes, by the unit. Times switch at one millisecond:
// 0.0125 prints as "12.50 ms", 0.0005 as "500.0 us".
std::string shown(double value, Unit unit) {
    char text[64];
    if (unit == Unit::Megabytes) std::snprintf(text, sizeof text, "%.1f MB", value);
    else if (unit == Unit::Rate) std::snprintf(text, sizeof text, "%.2f GB/s", value / 1e9);
    else if (value >= 1e-3) std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
    else std::snprintf(text, sizeof text, "%.1f us", value * 1e6);
    return text;
}

// Joins benchmark and counter for the baseline column, as in "BM_Copy/70:bytes_per_second".
std::string named(const Source& s) {
    std::string name = s.benchmark;
    if (s.counter) name += std::string(":") + s.counter;
    return name;
}

// For rows without a goal, which therefore print "yes".
bool always(double, double) { return true; }

}  // namespace

void SummaryReporter::printSummary() const {
    auto within = [](double times) { return [times](double f, double b) { return b > 0 && f <= times * b; }; };
    const std::vector<Row> rows = {
        // On a real X server, clicked as a mouse clicks and watched on the screen.
        {"X: first click, click to drill window's pixels",
         {"BM_XUnitStart", "first_click_ms"},
         {"BM_XUnitStart", "read_baseline_ms"},
         "<= 6x baseline",
         within(6)},
        {"X: later clicks, click to drill window's pixels",
         {"BM_XUnitStart", "later_click_ms"},
         {"BM_XUnitStart", "read_baseline_ms"},
         "<= 4x baseline",
         within(4)},
        {"X: process start to folder chooser mapped",
         {"BM_XStartup", "chooser_mapped_ms"},
         {"BM_XStartup", "minimal_mapped_ms"},
         "<= 1.3x baseline",
         within(1.3)},
        {"X: minimal Qt program to the same chooser mapped",
         {"BM_XStartup", "minimal_chooser_mapped_ms"},
         {"BM_XStartup", "minimal_mapped_ms"},
         "(Qt's own chooser)",
         always},
        {"X: peak memory, largest unit started",
         {"BM_XUnitStart", "peak_MB"},
         {"BM_XStartup", "minimal_peak_MB"},
         "<= 1.35x baseline",
         within(1.35),
         Unit::Megabytes},
        {"X: Stop to summary mapped, 100 MB record log",
         {"BM_XUnitStart", "stop_100MB_log_ms"},
         {"BM_XUnitStart", "stop_small_log_ms"},
         "<= 1.5x baseline",
         within(1.5)},
        {"X: Stop to summary mapped, 100 MB frame log",
         {"BM_XUnitStart", "stop_100MB_frames_ms"},
         {"BM_XUnitStart", "stop_small_log_ms"},
         "<= 1.1x baseline",
         within(1.1)},
        {"X: module click to practice screen's pixels",
         {"BM_XUnitStart", "practice_shown_ms"},
         {"BM_XUnitStart", "read_baseline_ms"},
         "(no goal; no wait moved)",
         always},
        {"X: read baseline, beside the sessions",
         {"BM_XUnitStart", "read_baseline_ms"},
         {"BM_ReadBaseline"},
         "(the X figures' baseline)",
         always},
        {"X: read baseline in one pass, beside the sessions",
         {"BM_XUnitStart", "read_baseline_one_pass_ms"},
         {"BM_XUnitStart", "read_baseline_ms"},
         "(baseline)",
         always},
        {"Read baseline, one pass (the baseline: two)",
         {"BM_ReadBaselineOnePass"},
         {"BM_ReadBaseline"},
         "(baseline)",
         always},
        // Offscreen, in the bench's own process: the logic's own cost.
        {"Offscreen: unit start, Drill_0 click to frame",
         {"BM_UnitStart"},
         {"BM_ReadBaseline"},
         "<= 3x baseline, < 20 ms",
         [](double f, double b) { return f <= 3 * b && f < 0.020; }},
        {"Offscreen: unit start, logic chain only",
         {"BM_UnitStartLogic"},
         {"BM_ReadBaseline"},
         "<= 3x baseline, < 20 ms",
         [](double f, double b) { return f <= 3 * b && f < 0.020; }},
        {"Offscreen: both reading passes",
         {"BM_ReadingPasses"},
         {"BM_ReadBaseline"},
         "(part of the unit start)",
         always},
        {"Offscreen: user file rewrite, flushed, all of it",
         {"BM_UserFileRewrite"},
         {"BM_ReadBaseline"},
         "(overlaps the reading)",
         always},
        {"Offscreen: user file rewrite, what the start waits",
         {"BM_UserFileRewriteOwnPart"},
         {"BM_ReadBaseline"},
         "(part of the unit start)",
         always},
        {"Offscreen: record line written (Stop), on the disk",
         {"BM_RecordWrite"},
         {"BM_ReadBaseline"},
         "(a click's wait)",
         always},
        {"Offscreen: removed frame written (Remove), on the disk",
         {"BM_RemovalAppend"},
         {"BM_ReadBaseline"},
         "(a click's wait)",
         always},
        {"shuffleframes, 1500 frames",
         {"BM_Shuffleframes"},
         {"BM_OrderStableSort"},
         "< 0.5 ms",
         [](double f, double) { return f < 0.0005; }},
        {"Order by falling key (stable sort)",
         {"BM_OrderStableSort"},
         {"BM_OrderExchangePasses"},
         "< 0.5 ms",
         [](double f, double) { return f < 0.0005; }},
        {"nextframe, 1499 of 1500 frames removed",
         {"BM_NextframeAllButOneRemoved"},
         {"BM_NextframeByTableAllButOneRemoved"},
         "(no goal; a click's wait)",
         always},
        {"Cipher, 32766-byte line",
         {"BM_Cipher/32766", "bytes_per_second"},
         {"BM_Copy/32766", "bytes_per_second"},
         "> 1 GB/s",
         [](double f, double) { return f > 1e9; },
         Unit::Rate},
        {"Cipher, 70-byte line",
         {"BM_Cipher/70", "bytes_per_second"},
         {"BM_Copy/70", "bytes_per_second"},
         "> 1 GB/s",
         [](double f, double) { return f > 1e9; },
         Unit::Rate},
        {"Cipher in place, 70-byte line",
         {"BM_DecryptInPlace/70", "bytes_per_second"},
         {"BM_Copy/70", "bytes_per_second"},
         "> 1 GB/s",
         [](double f, double) { return f > 1e9; },
         Unit::Rate},
        {"Offscreen: process start to folder chooser",
         {"BM_StartToChooser"},
         {"BM_TinyQtStart"},
         "< 150 ms",
         [](double f, double) { return f < 0.150; }},
        {"Offscreen: folder chosen to module screen",
         {"BM_ChosenToModuleScreen"},
         {"BM_TinyQtStart"},
         "(no goal)",
         always},
        {"vantaro-content import of an Anki package, 50,000 notes",
         {"BM_AnkiImportCommand/50000"},
         {"BM_AnkiImportCommand/25000"},
         "< 2 s",
         [](double f, double) { return f < 2.0; }},
        {"Anki import's own peak memory, 50,000 notes",
         {"BM_AnkiImportCommand/50000", "import_MB"},
         {"BM_AnkiImportCommand/25000", "import_MB"},
         "<= 2x the half deck's",
         within(2.0),
         Unit::Megabytes},
        {"Offscreen: peak memory, largest unit started",
         {"BM_PeakMemoryLargestUnit", "peak_MB"},
         {"BM_PeakMemoryPracticeScreen", "peak_MB"},
         "< 80 MB",
         [](double f, double) { return f < 80; },
         Unit::Megabytes},
    };
    auto value = [&](const Source& source, Unit unit) -> std::optional<double> {
        auto it = figures_.find(source.benchmark);
        if (it == figures_.end()) return std::nullopt;
        if (!source.counter) return it->second.seconds;
        auto c = it->second.counters.find(source.counter);
        if (c == it->second.counters.end()) return std::nullopt;
        // Counters of time are kept in milliseconds.
        return unit == Unit::Time ? c->second * 1e-3 : c->second;
    };
    std::printf("\n%-50s %11s %-36s %11s %8s  %-24s %s\n", "Figure", "value", "baseline", "baseline", "ratio", "goal",
                "met");
    for (const Row& row : rows) {
        auto f = value(row.figure, row.unit);
        if (!f) continue;
        auto b = value(row.baseline, row.unit);
        std::string base = b ? shown(*b, row.unit) : "-";
        char ratio[32] = "-";
        if (b && *b > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", *f / *b);
        std::printf("%-50s %11s %-36s %11s %8s  %-24s %s\n", row.what, shown(*f, row.unit).c_str(),
                    named(row.baseline).c_str(), base.c_str(), ratio, row.goal, row.met(*f, b ? *b : 0) ? "yes" : "NO");
    }
    std::fflush(stdout);
}
