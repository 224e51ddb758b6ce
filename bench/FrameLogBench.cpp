// What Stop costs with a long frame log: the record line and the run's frame lines appended and
// brought to the disk before the summary shows. The append never reads the file, so a frame log of
// 100 MB should cost what a small one does (goal: at most 1.1 times).
#include <benchmark/benchmark.h>

#include <fstream>

#include "drill/FrameLines.h"
#include "drill/RunRecord.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

struct FrameLogWorld : TempDir, PlainWorld {
    explicit FrameLogWorld(long long logBytes) {
        m.s.datafolder = dir.path() + "/";
        makeFolder(dir / "data");
        m.s.username = "Learner";
        m.s.modulenames[0] = "Grammar";
        m.s.unitnames[0] = "Commas";
        m.s.elapsed = 300;
        m.s.numright = 40;
        m.s.numwrong = 3;
        m.s.framesleft = 120;
        writerecord(m);
        for (int i = 0; i < 43; ++i) {
            FrameLine line;
            line.date = "2007-06-15";
            line.time = "14:03:22";
            line.module = "Grammar";
            line.unit = "Commas";
            line.frame = i % 120 + 1;
            line.fingerprint = 0x9e3779b9u * static_cast<std::uint32_t>(i + 1);
            line.mark = i % 14 == 0 ? FrameMark::Wrong : FrameMark::Right;
            line.answerMs = 2000 + 37LL * i;
            line.markMs = 400 + 11LL * i;
            run.push_back(line);
        }
        // The old log: a run's lines over and over, to the size asked for.
        std::ofstream log(dir / "data/frames.txt", std::ios::binary);
        std::string block;
        for (const FrameLine& line : run) block += frameLogLine(line) + "\r\n";
        for (long long written = 0; written < logBytes; written += static_cast<long long>(block.size())) log << block;
    }
    std::vector<FrameLine> run;
};

// Stop: the record line to both logs, the run's 43 frame lines to the frame log.
void BM_StopWithFrameLog(benchmark::State& state) {
    FrameLogWorld w(state.range(0));
    for (auto _ : state) {
        writerecord(w.m);
        writeframes(w.m, w.run);
    }
    state.SetLabel(state.range(0) == 0 ? "new frame log" : "100 MB frame log");
}

}  // namespace

BENCHMARK(BM_StopWithFrameLog)->Arg(0)->Arg(100LL << 20)->Unit(benchmark::kMillisecond);
