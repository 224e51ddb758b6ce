// The user file's rewrite that opens every unit start: its first line read, the file replaced
// whole (temporary file, flushed to the disk, renamed over the old one).
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "core/UserData.h"
#include "platform/PendingClose.h"

namespace {

void BM_UserFileRewrite(benchmark::State& state) {
    BenchWorld w;
    w.m.s.timelimit = 300;
    for (auto _ : state) rewriteUserFile(w.m).finish();
}

// What of it the unit start waits for itself: the close, flush and rename run on their own
// thread while the unit is read, and are waited for here outside the timing.
void BM_UserFileRewriteOwnPart(benchmark::State& state) {
    BenchWorld w;
    w.m.s.timelimit = 300;
    for (auto _ : state) {
        PendingClose replaced = rewriteUserFile(w.m);
        state.PauseTiming();
        replaced.finish();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_UserFileRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserFileRewriteOwnPart)->Unit(benchmark::kMillisecond);
