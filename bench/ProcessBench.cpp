// Figures of a fresh process: start-up to the folder chooser and on to the module screen, the
// floor of any Qt program's start, and the peak memory with the largest unit loaded.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/BenchWorld.h"
#include "bench/Child.h"

namespace {

std::string withoutSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

ChildResult startProgram() {
    const BenchContent& c = benchContent();
    return runChild(selfProgram(), {kChildFlag, "startup", c.contentFolder(), withoutSlash(c.dataFolder())});
}

long long valueOf(const ChildResult& r, const std::string& name) {
    auto it = r.values.find(name);
    if (it == r.values.end() || it->second == 0) throw std::runtime_error("the child did not report " + name);
    return it->second;
}

// Process start to the folder chooser on the screen.
void BM_StartToChooser(benchmark::State& state) {
    for (auto _ : state) {
        ChildResult r = startProgram();
        state.SetIterationTime(static_cast<double>(valueOf(r, "chooser") - r.startedAt) * 1e-9);
    }
}

// The folder chosen to the module screen on the screen (the welcome box answered at once).
void BM_ChosenToModuleScreen(benchmark::State& state) {
    for (auto _ : state) {
        ChildResult r = startProgram();
        state.SetIterationTime(static_cast<double>(valueOf(r, "shown") - valueOf(r, "chosen")) * 1e-9);
    }
}

// The floor: a tiny Qt program's start to the first turn of its event loop.
void BM_TinyQtStart(benchmark::State& state) {
    const std::string tiny = siblingProgram("vantaro_bench_tinyqt");
    for (auto _ : state) {
        ChildResult r = runChild(tiny, {});
        state.SetIterationTime(static_cast<double>(valueOf(r, "loop") - r.startedAt) * 1e-9);
    }
}

void peakMemory(benchmark::State& state, const char* what) {
    const BenchContent& c = benchContent();
    long long kb = 0;
    for (auto _ : state) {
        ChildResult r = runChild(selfProgram(), {kChildFlag, "memory", what, c.contentFolder(), c.dataFolder()});
        kb = valueOf(r, "maxrss_kb");
        state.SetIterationTime(static_cast<double>(monotonicNanos() - r.startedAt) * 1e-9);
    }
    state.counters["peak_MB"] = static_cast<double>(kb) / 1024.0;
}

// Peak resident memory with the largest unit started, and on the practice screen before it.
void BM_PeakMemoryLargestUnit(benchmark::State& state) { peakMemory(state, "unit"); }
void BM_PeakMemoryPracticeScreen(benchmark::State& state) { peakMemory(state, "none"); }

}  // namespace

#ifdef VANTARO_BENCH_WINDOWS
BENCHMARK(BM_TinyQtStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToChooser)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChosenToModuleScreen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryPracticeScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryLargestUnit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
