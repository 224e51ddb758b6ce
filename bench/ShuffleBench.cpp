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
            if (key[static_cast<std::size_t>(j)] < key[static_cast<std::size_t>(j) + 1]) {
                std::swap(key[static_cast<std::size_t>(j)], key[static_cast<std::size_t>(j) + 1]);
                std::swap(d.order[static_cast<std::size_t>(j)], d.order[static_cast<std::size_t>(j) + 1]);
            }
}

// One way of ordering the largest unit's frames, again and again.
template <typename Order>
void orderLargest(benchmark::State& state, Order order) {
    DrillState d;
    d.framecount = kBenchFrames;
    ScriptedRandom random;
    for (auto _ : state) {
        order(d, random);
        benchmark::DoNotOptimize(d.order.data());
    }
}

void BM_OrderExchangePasses(benchmark::State& state) { orderLargest(state, orderByExchangePasses); }
void BM_OrderStableSort(benchmark::State& state) { orderLargest(state, orderByFallingKey); }
// The drill's own shuffleframes on the largest unit.
void BM_Shuffleframes(benchmark::State& state) { orderLargest(state, shuffleframes); }

}  // namespace

BENCHMARK(BM_Shuffleframes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderExchangePasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderStableSort)->Unit(benchmark::kMicrosecond);

namespace {

struct NoHooks : DeckHooks {
    void holdRunClock() override {}
    void resumeRunClock() override {}
    void reloadRemoved() override {}
};

// The first frame of a run in which all frames but one are removed: nextframe steps past every
// removed frame of the order, looking each one up in the removal list.
void BM_NextframeAllButOneRemoved(benchmark::State& state) {
    DrillState d;
    d.framecount = kBenchFrames;
    ScriptedRandom random;
    shuffleframes(d, random);
    const int kept = d.order[kBenchFrames - 1];  // the last of the order is the one left
    d.removedcount = 0;
    for (int f = 0; f < kBenchFrames; ++f)
        if (f != kept) d.removed[static_cast<std::size_t>(++d.removedcount)] = static_cast<std::int16_t>(f);
    NoHooks hooks;
    for (auto _ : state) {
        d.pos = -1;
        int frame = nextframe(d, random, hooks);
        if (frame != kept) state.SkipWithError("nextframe found another frame");
        benchmark::DoNotOptimize(frame);
    }
}

}  // namespace

BENCHMARK(BM_NextframeAllButOneRemoved)->Unit(benchmark::kMicrosecond);

namespace {

// The same search with the removal list turned into a table by frame index first, once a call:
// what nextframe would cost with that table (a measure for the drill's own code, not used by it).
int nextframeByTable(DrillState& d) {
    std::vector<char> removedFrame(static_cast<std::size_t>(d.framecount), 0);
    for (int r = 1; r <= d.removedcount; ++r) {
        int f = d.removed[static_cast<std::size_t>(r)];
        if (f >= 0 && f < d.framecount) removedFrame[static_cast<std::size_t>(f)] = 1;
    }
    for (;;) {
        ++d.pos;
        if (d.pos >= d.framecount) return -1;  // the wrap-around is not part of this measure
        int frame = d.order[static_cast<std::size_t>(d.pos)];
        if (!removedFrame[static_cast<std::size_t>(frame)]) return frame;
    }
}

void BM_NextframeByTableAllButOneRemoved(benchmark::State& state) {
    DrillState d;
    d.framecount = kBenchFrames;
    ScriptedRandom random;
    shuffleframes(d, random);
    const int kept = d.order[kBenchFrames - 1];
    d.removedcount = 0;
    for (int f = 0; f < kBenchFrames; ++f)
        if (f != kept) d.removed[static_cast<std::size_t>(++d.removedcount)] = static_cast<std::int16_t>(f);
    for (auto _ : state) {
        d.pos = -1;
        int frame = nextframeByTable(d);
        if (frame != kept) state.SkipWithError("the table search found another frame");
        benchmark::DoNotOptimize(frame);
    }
}

}  // namespace

BENCHMARK(BM_NextframeByTableAllButOneRemoved)->Unit(benchmark::kMicrosecond);
