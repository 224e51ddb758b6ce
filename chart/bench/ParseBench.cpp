/*
 * Times the reading of a plain record log held in memory, once alone and once followed by picking
 * one pair's runs and reducing them with bestOfDay. Both benchmarks build the same text before the
 * timed loop, so their difference is the cost of the grouping.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "chart/logic/RecordParse.h"
#include "chart/logic/Runs.h"

namespace {

std::string bigLog(int lines) {
    std::string log;
    for (int i = 0; i < lines; ++i) {
        // Days stop at 28 so that every month has them: i = 30 gives day 3 of month 2, and the
        // dates repeat after 336 lines.
        int day = 1 + i % 28, month = 1 + (i / 28) % 12;
        log += "Ann-Lee-Fri-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-" +
               (day < 10 ? "0" : "") + std::to_string(day) + "-2007-14:03:22-Grammar-" +
               (i % 3 ? "Commas" : "Semi-colons") + "-12-3.33-.67-0-1.5\r\n";
    }
    return log;
}

void BM_ReadPlainLog(benchmark::State& state) {
    const std::string log = bigLog(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        chart::LogData data = chart::readPlainLog(log);
        benchmark::DoNotOptimize(data.runs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPlainLog)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadAndGroup(benchmark::State& state) {
    const std::string log = bigLog(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        chart::LogData data = chart::readPlainLog(log);
        auto runs = chart::runsOf(data.runs, "Grammar", "Commas");
        auto points = chart::bestOfDay(runs);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_ReadAndGroup)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
