// The unit start as the learner has it: Drill_0's click on the practice screen to the first
// frame of the largest unit on the screen.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/PracticeWorld.h"

namespace {

void BM_UnitStart(benchmark::State& state) {
    PracticeWorld p;
    for (auto _ : state) {
        p.startUnit();
        state.PauseTiming();
        if (!p.firstFrameShown()) throw std::logic_error("the unit start showed no first frame");
        p.backToPractice();
        state.ResumeTiming();
    }
    state.counters["stand_in_drill_window"] = p.standIn() ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_UnitStart)->Unit(benchmark::kMillisecond);
