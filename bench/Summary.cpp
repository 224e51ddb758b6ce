#include "bench/Summary.h"

#include <cstdio>
#include <functional>
#include <optional>

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        if (!median && fromMedian_[name]) continue;
        Figure f;
        f.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [key, counter] : run.counters) f.counters[key] = counter.value;
        figures_[name] = f;
        fromMedian_[name] = median;
    }
}

namespace {

struct Row {
    const char* what;
    const char* figure;    // benchmark of the figure
    const char* baseline;  // benchmark of its baseline
    const char* goal;
    // Whether the figure meets its goal, given the figure and the baseline.
    std::function<bool(double, double)> met;
    bool rate = false;    // bytes per second rather than time
    bool memory = false;  // peak_MB rather than time
};

std::string shown(double value, bool rate, bool memory) {
    char text[64];
    if (memory) std::snprintf(text, sizeof text, "%.1f MB", value);
    else if (rate) std::snprintf(text, sizeof text, "%.2f GB/s", value / 1e9);
    else if (value >= 1e-3) std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
    else std::snprintf(text, sizeof text, "%.1f us", value * 1e6);
    return text;
}

}  // namespace

void SummaryReporter::printSummary() const {
    const std::vector<Row> rows = {
        {"Unit start, Drill_0 click to first frame", "BM_UnitStart", "BM_ReadBaseline", "<= 3x baseline, < 20 ms",
         [](double f, double b) { return f <= 3 * b && f < 0.020; }},
        {"Unit start, logic chain only", "BM_UnitStartLogic", "BM_ReadBaseline", "<= 3x baseline, < 20 ms",
         [](double f, double b) { return f <= 3 * b && f < 0.020; }},
        {"Both reading passes", "BM_ReadingPasses", "BM_ReadBaseline", "(part of the unit start)",
         [](double, double) { return true; }},
        {"User file rewrite, flushed, all of it", "BM_UserFileRewrite", "BM_ReadBaseline", "(overlaps the reading)",
         [](double, double) { return true; }},
        {"User file rewrite, what the start waits for", "BM_UserFileRewriteOwnPart", "BM_ReadBaseline",
         "(part of the unit start)", [](double, double) { return true; }},
        {"Record line written (Stop), on the disk", "BM_RecordWrite", "BM_ReadBaseline", "(a click's wait)",
         [](double, double) { return true; }},
        {"Removed frame written (Remove), on the disk", "BM_RemovalAppend", "BM_ReadBaseline", "(a click's wait)",
         [](double, double) { return true; }},
        {"shuffleframes, 1500 frames", "BM_Shuffleframes", "BM_OrderStableSort", "< 0.5 ms",
         [](double f, double) { return f < 0.0005; }},
        {"Order by falling key (stable sort)", "BM_OrderStableSort", "BM_OrderExchangePasses", "< 0.5 ms",
         [](double f, double) { return f < 0.0005; }},
        {"nextframe, 1499 of 1500 frames removed", "BM_NextframeAllButOneRemoved",
         "BM_NextframeByTableAllButOneRemoved", "(no goal; a click's wait)", [](double, double) { return true; }},
        {"Cipher, 32766-byte line", "BM_Cipher/32766", "BM_Copy/32766", "> 1 GB/s",
         [](double f, double) { return f > 1e9; }, true},
        {"Cipher, 70-byte line", "BM_Cipher/70", "BM_Copy/70", "> 1 GB/s", [](double f, double) { return f > 1e9; },
         true},
        {"Cipher in place, 70-byte line", "BM_DecryptInPlace/70", "BM_Copy/70", "> 1 GB/s",
         [](double f, double) { return f > 1e9; }, true},
        {"Process start to folder chooser", "BM_StartToChooser", "BM_TinyQtStart", "< 150 ms",
         [](double f, double) { return f < 0.150; }},
        {"Folder chosen to module screen", "BM_ChosenToModuleScreen", "BM_TinyQtStart", "(no goal)",
         [](double, double) { return true; }},
        {"Peak memory, largest unit started", "BM_PeakMemoryLargestUnit", "BM_PeakMemoryPracticeScreen", "< 80 MB",
         [](double f, double) { return f < 80; }, false, true},
    };
    auto value = [&](const char* name, bool rate, bool memory) -> std::optional<double> {
        auto it = figures_.find(name);
        if (it == figures_.end()) return std::nullopt;
        const char* counter = rate ? "bytes_per_second" : memory ? "peak_MB" : nullptr;
        if (!counter) return it->second.seconds;
        auto c = it->second.counters.find(counter);
        if (c == it->second.counters.end()) return std::nullopt;
        return c->second;
    };
    std::printf("\n%-44s %12s %-28s %12s %8s  %-24s %s\n", "Figure", "value", "baseline", "baseline", "ratio", "goal",
                "met");
    for (const Row& row : rows) {
        auto f = value(row.figure, row.rate, row.memory);
        if (!f) continue;
        auto b = value(row.baseline, row.rate, row.memory);
        std::string base = b ? shown(*b, row.rate, row.memory) : "-";
        char ratio[32] = "-";
        if (b && *b > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", *f / *b);
        std::printf("%-44s %12s %-28s %12s %8s  %-24s %s\n", row.what, shown(*f, row.rate, row.memory).c_str(),
                    row.baseline, base.c_str(), ratio, row.goal, row.met(*f, b ? *b : 0) ? "yes" : "NO");
    }
    std::fflush(stdout);
}
