#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/BenchWorld.h"
#include "drill/FrameOrder.h"

namespace {

// The exchange passes as written for the drill: framecount passes over every neighbour pair.
void orderByExchangePasses(DrillState& d, Random& random) {
    const int n = d.framecount;
    std::vector<float> key(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        key[static_cast<std::size_t>(i)] = random.next();
        d.order[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    }
    for (int pass = 0; pass < n; ++pass)
        for (int j = 0; j + 1 < n; ++j)
            if (key[static_cast<std::size_t>(j)] < key[static_cast<std::size_t>(j + 1)]) {
                std::swap(key[static_cast<std::size_t>(j)], key[static_cast<std::size_t>(j + 1)]);
                std::swap(d.order[static_cast<std::size_t>(j)], d.order[static_cast<std::size_t>(j + 1)]);
            }
}

void BM_OrderExchangePasses(benchmark::State& state) {
    DrillState d;
    d.framecount = kBenchFrames;
    ScriptedRandom random;
    for (auto _ : state) {
        orderByExchangePasses(d, random);
        benchmark::DoNotOptimize(d.order.data());
    }
}

void BM_OrderStableSort(benchmark::State& state) {
    DrillState d;
    d.framecount = kBenchFrames;
    ScriptedRandom random;
    for (auto _ : state) {
        orderByFallingKey(d, random);
        benchmark::DoNotOptimize(d.order.data());
    }
}

// The drill's own shuffleframes on the largest unit.
void BM_Shuffleframes(benchmark::State& state) {
    DrillState d;
    d.framecount = kBenchFrames;
    ScriptedRandom random;
    for (auto _ : state) {
        shuffleframes(d, random);
        benchmark::DoNotOptimize(d.order.data());
    }
}

}  // namespace

BENCHMARK(BM_Shuffleframes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderExchangePasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderStableSort)->Unit(benchmark::kMicrosecond);
