// The user file's rewrite that opens every unit start: its first line read, the file replaced
// whole (temporary file, flushed to the disk, renamed over the old one).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "files/UserFile.h"
#include "platform/PendingClose.h"

namespace {

// The first line read, the new file written and left open.
int writeNewUserFile(Disk& disk, const std::string& path) {
    int in = disk.open(path, OpenMode::Input);
    std::string name = disk.readLine(in);
    disk.close(in);
    int out = disk.open(path, OpenMode::Output);
    disk.writeLine(out, name);
    disk.writeLine(out, " 5 ");
    return out;
}

void BM_UserFileRewrite(benchmark::State& state) {
    BenchWorld w;
    const std::string path = userFilePath(w.m);
    for (auto _ : state) {
        w.disk.close(writeNewUserFile(w.disk, path));
        w.disk.closeAll();
    }
}

// What of it the unit start waits for itself: the close, flush and rename run on their own
// thread while the unit is read, and are waited for here outside the timing.
void BM_UserFileRewriteOwnPart(benchmark::State& state) {
    BenchWorld w;
    const std::string path = userFilePath(w.m);
    for (auto _ : state) {
        PendingClose replaced(w.disk, writeNewUserFile(w.disk, path));
        w.disk.closeAll();
        state.PauseTiming();
        replaced.finish();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_UserFileRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserFileRewriteOwnPart)->Unit(benchmark::kMillisecond);
