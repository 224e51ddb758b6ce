#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "files/LineCipher.h"

namespace {

std::string sampleLine(std::size_t length) {
    std::string line(length, 'a');
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>(32 + i % 95);
    return line;
}

void BM_Cipher(benchmark::State& state) {
    std::string line = sampleLine(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out = decryptline(line, "VTR");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// As the unit file reader uses it: the line deciphered where it was read.
void BM_DecryptInPlace(benchmark::State& state) {
    std::string line = sampleLine(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        decryptInPlace(line, "VTR");
        benchmark::DoNotOptimize(line.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// The baseline: a copy of the line into a new string, what decryptline must do at least.
void BM_Copy(benchmark::State& state) {
    std::string line = sampleLine(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out = line;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_Copy)->Arg(70)->Arg(32766);
BENCHMARK(BM_Cipher)->Arg(70)->Arg(32766);
BENCHMARK(BM_DecryptInPlace)->Arg(70)->Arg(32766);
