// The unit start without its windows: both reading passes, the order and the removal list, and
// the practical limit of reading the same bytes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "bench/BenchWorld.h"
#include "bench/ReadBaseline.h"
#include "drill/RemovedFrames.h"
#include "drill/UnitLoad.h"
#include "files/RemovalList.h"
#include "files/UnitFile.h"

namespace {

// Called after the timed loop, so it costs the figure nothing; it stops a short read from passing
// as a fast one.
void checkLargest(const DrillState& d) {
    if (d.framecount != kBenchFrames) throw std::logic_error("the largest unit did not read whole");
}

// The calls build on one another through d: the count, the frames, their order, then the removal
// list. The same d serves all iterations, so later ones start from a filled state.
void BM_UnitStartLogic(benchmark::State& state) {
    BenchWorld w;
    DrillState d;
    for (auto _ : state) {
        countframes(w.m, d);
        loadframes(w.m, d);
        orderByFallingKey(d, w.random);
        loadremoved(w.m, d);
        benchmark::DoNotOptimize(d.removedcount);
    }
    checkLargest(d);
    if (d.removedcount != kBenchRemoved) throw std::logic_error("the removal list did not read whole");
    // The unit's bytes count twice because countframes and loadframes each read the file. Ordering
    // and the removal list add time but no bytes, so they lower the rate shown.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * benchContent().unitBytes()));
}

// The two passes of BM_UnitStartLogic alone; the difference between the two figures is the cost of
// the ordering and the removal list.
void BM_ReadingPasses(benchmark::State& state) {
    BenchWorld w;
    DrillState d;
    for (auto _ : state) {
        countframes(w.m, d);
        loadframes(w.m, d);
        benchmark::DoNotOptimize(d.frames.data());
    }
    checkLargest(d);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * benchContent().unitBytes()));
}

void BM_CountPass(benchmark::State& state) {
    BenchWorld w;
    DrillState d;
    for (auto _ : state) {
        countframes(w.m, d);
        benchmark::DoNotOptimize(d.framecount);
    }
    checkLargest(d);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * benchContent().unitBytes()));
}

// The counting pass runs once before the loop, so d is as a unit start leaves it for loadframes,
// yet only loadframes is timed.
void BM_LoadPass(benchmark::State& state) {
    BenchWorld w;
    DrillState d;
    countframes(w.m, d);
    for (auto _ : state) {
        loadframes(w.m, d);
        benchmark::DoNotOptimize(d.frames.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * benchContent().unitBytes()));
}

void BM_LoadRemoved(benchmark::State& state) {
    BenchWorld w;
    DrillState d;
    // Set by hand in place of a counting pass, so no unit is read here.
    d.framecount = kBenchFrames;
    for (auto _ : state) {
        loadremoved(w.m, d);
        benchmark::DoNotOptimize(d.removedcount);
    }
    if (d.removedcount != kBenchRemoved) throw std::logic_error("the removal list did not read whole");
}

// The practical limit (ReadBaseline): twice, as the two passes of the unit start read the
// file (BM_ReadBaseline), or once (BM_ReadBaselineOnePass).
void readBaseline(benchmark::State& state, int passes) {
    ReadBaseline baseline(benchContent().unitPath());
    std::size_t lines = 0;
    for (auto _ : state) lines = baseline.run(passes);
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * passes * benchContent().unitBytes()));
}

// Two passes, to be set beside BM_ReadingPasses; the single pass below compares with BM_CountPass
// or BM_LoadPass.
void BM_ReadBaseline(benchmark::State& state) { readBaseline(state, 2); }
void BM_ReadBaselineOnePass(benchmark::State& state) { readBaseline(state, 1); }

}  // namespace

BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBaselineOnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnitStartLogic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRemoved)->Unit(benchmark::kMicrosecond);
