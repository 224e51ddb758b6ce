#include <benchmark/benchmark.h>

#include <string>

#include "files/LineCipher.h"

namespace {
void BM_Cipher(benchmark::State& state) {
    std::string line(static_cast<std::size_t>(state.range(0)), 'a');
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>(32 + i % 95);
    for (auto _ : state) {
        std::string out = decryptline(line, "VTR");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
}  // namespace

BENCHMARK(BM_Cipher)->Arg(70)->Arg(32766);

