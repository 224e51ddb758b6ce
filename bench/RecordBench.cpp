// What the learner waits for when a run's record line or a removed frame is written: the
// lines appended and brought to the disk before the summary or the next frame shows.
#include <benchmark/benchmark.h>

#include "drill/RemovedFrames.h"
#include "drill/RunRecord.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// A learner's data folder with both logs and a removal list already there.
struct RecordWorld : TempDir, PlainWorld {
    RecordWorld() {
        m.s.datafolder = dir.path() + "/";
        makeFolder(dir / "data");
        m.s.username = "Learner";
        m.s.modulenames[0] = "Grammar";
        m.s.unitnames[0] = "Commas";
        m.s.unitnum = 0;
        m.s.elapsed = 300;
        m.s.numright = 40;
        m.s.numwrong = 3;
        m.s.framesleft = 120;
        writerecord(m);
        appendremoved(m, 0);
    }
};

// Stop: the record line appended to both logs.
void BM_RecordWrite(benchmark::State& state) {
    RecordWorld w;
    for (auto _ : state) writerecord(w.m);
}

// Remove: the frame appended to the unit's removal list.
void BM_RemovalAppend(benchmark::State& state) {
    RecordWorld w;
    std::int16_t frame = 1;
    for (auto _ : state) appendremoved(w.m, frame++);
}

}  // namespace

BENCHMARK(BM_RecordWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemovalAppend)->Unit(benchmark::kMillisecond);
