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

// The practical limit: the file's bytes read, every line deciphered in place; twice, as the two
// passes of the unit start read them (BM_ReadBaseline), or once (BM_ReadBaselineOnePass).
void readBaseline(benchmark::State& state, int passes) {
    const std::string& path = benchContent().unitPath();
    std::string buffer;
    // The key stream laid out over a block of whole key periods, so the loop needs no modulo.
    unsigned char stream[240];
    // The key starts at its second character: i = 0, 1, 2 take key[1], key[2], key[0]. As 240 is a
    // multiple of 3, each block of a long line begins at the same point of the key.
    for (std::size_t i = 0; i < sizeof stream; ++i) stream[i] = static_cast<unsigned char>(kBenchKey[(i + 1) % 3]);
    std::size_t lines = 0;
    for (auto _ : state) {
        // Reset for each iteration but not for each pass, so the counter shows one iteration's
        // lines, twice the file's own number when there are two passes.
        lines = 0;
        for (int pass = 0; pass < passes; ++pass) {
            int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) throw std::runtime_error("cannot open the unit");
            struct stat st {};
            ::fstat(fd, &st);
            // The buffer lives outside the loops, so passes after the first reuse its storage and
            // the baseline doesn't pay for allocation again.
            buffer.resize(static_cast<std::size_t>(st.st_size));
            std::size_t done = 0;
            while (done < buffer.size()) {
                // A read may return fewer bytes than asked for, so the loop goes on from done;
                // only the bytes that arrived are deciphered below.
                ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::close(fd);
            auto* p = reinterpret_cast<unsigned char*>(buffer.data());
            auto* end = p + done;
            while (p < end) {
                // The search runs on bytes still enciphered, which works because line ends are
                // stored in the clear.
                auto* stop = static_cast<unsigned char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
                if (!stop) stop = end;
                std::size_t n = static_cast<std::size_t>(stop - p);
                // The key restarts with each line, and a long line goes in blocks: 500 bytes are
                // taken as 240, 240 and 20.
                for (std::size_t base = 0; base < n; base += sizeof stream) {
                    std::size_t m = n - base < sizeof stream ? n - base : sizeof stream;
                    unsigned char* __restrict q = p + base;
                    // The cast keeps the difference modulo 256, so 10 - 20 gives 246. With
                    // __restrict the compiler may assume that q and stream don't overlap and can
                    // vectorise the loop.
                    for (std::size_t i = 0; i < m; ++i) q[i] = static_cast<unsigned char>(q[i] - stream[i]);
                }
                ++lines;
                p = stop + 2;
            }
            // Nothing reads the deciphered text, so these two keep the compiler from dropping the
            // work.
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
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
