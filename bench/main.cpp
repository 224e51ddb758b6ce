/*
 * Serves both as the benchmark driver and as the child that some benchmarks start; a child status
 * of 0 or more ends the process before the benchmark library is initialised.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/Child.h"
#include "bench/Summary.h"

#ifdef VANTARO_BENCH_WINDOWS
#include <QApplication>

#include "bench/XBench.h"
#endif

int main(int argc, char** argv) {
    // A child started by one of the process benchmarks.
    if (int status = runChildMode(argc, argv); status >= 0) return status;

#ifdef VANTARO_BENCH_WINDOWS
    // Qt sees only the program name, so the benchmark flags stay in argv for Initialize.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    app.setQuitOnLastWindowClosed(false);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
#ifdef VANTARO_BENCH_WINDOWS
    printXTimelines();
#endif
    benchmark::Shutdown();
    return 0;
}
