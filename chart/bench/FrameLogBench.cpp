// The frame table and the class's hardest frames on a frame log of 100 MB, against one of 100 kB:
// the real program, a fresh process each time, its time and peak memory. The logs are made at
// the first of these benchmarks in the temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chart/logic/Calendar.h"
#include "chart/tests/BigLog.h"
#include "platform/testing/TempFolder.h"

namespace {

// A learner's frames.txt of about bytes bytes: twenty units of 100 frames, a timing of one unit a
// day after another from Jan 1, 2020, every frame marked once in it, a practice of the wrong ones
// after it; about one mark in six wrong.
std::size_t writeFrameLog(const std::string& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    std::size_t written = 0, lines = 0;
    std::uint32_t seed = 7;
    const int first = chart::dayNumber(2020, 1, 1);
    char line[160];
    for (int run = 0; written < bytes; ++run) {
        const std::string date = chart::isoDate(first + run / 4);
        const int unit = run % 20;
        for (const char kind : {'T', 'P'})
            for (int frame = 1; frame <= 100; ++frame) {
                seed = seed * 1103515245u + 12345u;
                const bool wrong = (seed >> 16) % 6 == 0;
                if (kind == 'P' && !wrong) continue;
                const int n = std::snprintf(
                    line, sizeof line, "%s\t%02d:%02d:00\tMaths\tFacts-%02d\t%c\t%d\t%08x\t%c\t%u\t%u\r\n",
                    date.c_str(), 8 + run % 4, run % 60, unit, kind, frame, 0x1000u + frame * 7919u, wrong ? 'W' : 'R',
                    800 + (seed >> 8) % 4000, 200 + (seed >> 4) % 900);
                chunk.append(line, static_cast<std::size_t>(n));
                ++lines;
            }
        if (chunk.size() > (1u << 20)) {
            out << chunk;
            written += chunk.size();
            chunk.clear();
        }
        if (written + chunk.size() >= bytes) break;
    }
    out << chunk;
    return lines;
}

// A class folder holding one learner, Ann, with a frame log of the size given.
class FrameLogFolder {
public:
    explicit FrameLogFolder(std::size_t bytes) {
        std::filesystem::create_directories(dir_ / "Ann/data");
        std::ofstream(dir_ / "Ann/data/record.txt", std::ios::binary) << "";
        lines_ = writeFrameLog(dir_ / "Ann/data/frames.txt", bytes);
    }
    const std::string& path() const { return dir_.path(); }
    std::size_t lines() const { return lines_; }

private:
    TempFolder dir_;
    std::size_t lines_ = 0;
};

const FrameLogFolder& folder(bool big) {
    static std::unique_ptr<FrameLogFolder> made[2];
    auto& f = made[big ? 1 : 0];
    if (!f) f = std::make_unique<FrameLogFolder>(big ? std::size_t(100) << 20 : std::size_t(100) << 10);
    return *f;
}

void runChart(benchmark::State& state, bool big, bool wholeClass) {
    const FrameLogFolder& f = folder(big);
    const std::string out = f.path() + "/out.csv";
    std::vector<std::string> args = {VANTARO_CHART_EXE};
    if (wholeClass) args.insert(args.end(), {"--class", f.path()});
    else args.insert(args.end(), {f.path() + "/Ann", "--module", "Maths", "--unit", "Facts-07"});
    args.insert(args.end(), {"--frames-csv", out});
    long peak = 0;
    for (auto _ : state) {
        chart::testing::ChildEnd end = chart::testing::runMeasured(args);
        if (!WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0) {
            state.SkipWithError("vantaro-chart failed");
            return;
        }
        state.SetIterationTime(end.seconds);
        peak = std::max(peak, end.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["log_MB"] =
        static_cast<double>(std::filesystem::file_size(f.path() + "/Ann/data/frames.txt")) / (1024.0 * 1024.0);
    state.counters["lines"] = static_cast<double>(f.lines());
}

void BM_FrameTableCsv100kB(benchmark::State& state) { runChart(state, false, false); }
void BM_FrameTableCsv100MB(benchmark::State& state) { runChart(state, true, false); }
void BM_HardestFramesCsv100kB(benchmark::State& state) { runChart(state, false, true); }
void BM_HardestFramesCsv100MB(benchmark::State& state) { runChart(state, true, true); }
BENCHMARK(BM_FrameTableCsv100kB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTableCsv100MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HardestFramesCsv100kB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HardestFramesCsv100MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
