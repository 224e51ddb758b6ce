/*
 * Times the reading of a generated unit file: the largest size, plain or enciphered, or a single
 * frame whose question grows. UnitWorld writes the file and points the settings at it before the
 * timed loop, so the writing stays out of the figures. Each iteration then runs countframes before
 * loadframes on the same DrillState.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "drill/DrillState.h"
#include "drill/UnitLoad.h"
#include "files/LineCipher.h"
#include "files/UnitFile.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

struct UnitWorld : PlainWorld {
    TempFolder dir;
    DrillState d;

    UnitWorld(bool encrypted, int frames, int questionLines) {
        makeFolder(dir / "M");
        m.s.contentfolder = dir.path();
        m.s.modulenames[0] = "M";
        m.s.unitnames[0] = "U";
        m.s.encrypted = encrypted;
        m.s.unitext = encrypted ? ".enc" : ".txt";
        std::string bytes;
        // Each line is enciphered by itself and its line end added in the clear, so lines can be
        // split before deciphering.
        auto line = [&](const std::string& text) { bytes += (encrypted ? encryptline(text, "VTR") : text) + "\r\n"; };
        line("30 a minute");
        line("id");
        // With 2 question lines and 14 answer lines a frame takes 18 lines, so 1500 frames add
        // 27000 lines to the two written above.
        for (int f = 0; f < frames; ++f) {
            for (int q = 0; q < questionLines; ++q)
                line("Question line " + std::to_string(q) + " of frame " + std::to_string(f));
            line("ans");
            for (int k = 0; k < kAnswerLines; ++k)
                line("An answer line of some ordinary length, number " + std::to_string(k));
            line("id");
        }
        writeFile(dir / ("M/U" + m.s.unitext), bytes);
    }
};

// The largest unit: 1500 frames of 14 answer lines, both passes as a drill run starts.
void BM_ReadLargestUnit(benchmark::State& state) {
    UnitWorld w(state.range(0) != 0, kMaxFrames, 2);
    for (auto _ : state) {
        countframes(w.m, w.d);
        loadframes(w.m, w.d);
        benchmark::DoNotOptimize(w.d.frames.data());
    }
}

// One frame with a very long question: joining its lines must stay linear.
void BM_ReadLongQuestion(benchmark::State& state) {
    UnitWorld w(false, 1, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        countframes(w.m, w.d);
        loadframes(w.m, w.d);
        benchmark::DoNotOptimize(w.d.frames[0].question.data());
    }
    // N is the count of question lines; from 10000 to 160000 linear reading takes about 16 times
    // as long.
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ReadLargestUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongQuestion)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond)->Complexity();
