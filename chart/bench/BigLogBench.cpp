// The chart on a record log of 1 GB: the real program, a fresh process, its time and peak
// memory, one run each (a run takes tens of seconds). The logs are made at the first of these
// benchmarks in the temporary folder and removed at the end; VANTARO_BENCH_CHART names another
// build of the program to measure (the one before a change).
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/tests/BigLog.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr std::size_t kLogBytes = std::size_t(1) << 30;

// A class folder holding one learner, Ann, with a 1 GB log.
class BigLogFolder {
public:
    explicit BigLogFolder(bool joined) {
        std::filesystem::create_directories(dir_ / "Ann/data");
        runs_ = chart::testing::writeBigLog(dir_ / "Ann/data/record.txt", kLogBytes, joined);
    }
    const std::string& path() const { return dir_.path(); }
    std::size_t runs() const { return runs_; }

private:
    TempFolder dir_;
    std::size_t runs_ = 0;
};

const BigLogFolder& folder(bool joined) {
    static std::unique_ptr<BigLogFolder> made[2];
    auto& f = made[joined ? 1 : 0];
    if (!f) f = std::make_unique<BigLogFolder>(joined);
    return *f;
}

std::string program() {
    const char* other = std::getenv("VANTARO_BENCH_CHART");
    return other && *other ? other : VANTARO_CHART_EXE;
}

enum class Export { EveryRun, BestOfDay, ClassTable };

void runChart(benchmark::State& state, Export what, bool joined) {
    const BigLogFolder& f = folder(joined);
    const std::string out = f.path() + "/out.csv";
    std::vector<std::string> args = {program()};
    if (what == Export::ClassTable) args.insert(args.end(), {"--class", f.path()});
    else args.push_back(f.path() + "/Ann");
    args.insert(args.end(), {"--csv", out});
    if (what == Export::BestOfDay) args.push_back("--csv-best-of-day");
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
    state.counters["log_MB"] = static_cast<double>(kLogBytes >> 20);
    state.counters["runs"] = static_cast<double>(2 * f.runs());
}

void BM_BigLogCsv(benchmark::State& state) { runChart(state, Export::EveryRun, false); }
void BM_BigLogCsvBestOfDay(benchmark::State& state) { runChart(state, Export::BestOfDay, false); }
void BM_BigLogClassCsv(benchmark::State& state) { runChart(state, Export::ClassTable, false); }
void BM_JoinedBigLogCsv(benchmark::State& state) { runChart(state, Export::EveryRun, true); }
BENCHMARK(BM_BigLogCsv)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BigLogCsvBestOfDay)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BigLogClassCsv)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_JoinedBigLogCsv)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace
