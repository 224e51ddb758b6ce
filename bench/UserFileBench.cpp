// The user file's rewrite that opens every unit start: its first line read, the file replaced
// whole (temporary file, flushed to the disk, renamed over the old one).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "files/UserFile.h"

namespace {

void BM_UserFileRewrite(benchmark::State& state) {
    BenchWorld w;
    Disk& disk = w.disk;
    const std::string path = userFilePath(w.m);
    for (auto _ : state) {
        int in = disk.open(path, OpenMode::Input);
        std::string name = disk.readLine(in);
        disk.close(in);
        int out = disk.open(path, OpenMode::Output);
        disk.writeLine(out, name);
        disk.writeLine(out, " 5 ");
        disk.close(out);
        disk.closeAll();
    }
}

// What of it the unit start waits for itself: the close, flush and rename run on their own
// thread while the unit is read, and are waited for here outside the timing.
void BM_UserFileRewriteOwnPart(benchmark::State& state) {
    BenchWorld w;
    Disk& disk = w.disk;
    const std::string path = userFilePath(w.m);
    for (auto _ : state) {
        int in = disk.open(path, OpenMode::Input);
        std::string name = disk.readLine(in);
        disk.close(in);
        int out = disk.open(path, OpenMode::Output);
        disk.writeLine(out, name);
        disk.writeLine(out, " 5 ");
        PendingClose replaced(disk, out);
        disk.closeAll();
        state.PauseTiming();
        replaced.finish();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_UserFileRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserFileRewriteOwnPart)->Unit(benchmark::kMillisecond);
