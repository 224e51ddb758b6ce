#include <benchmark/benchmark.h>

#include <QApplication>

#include "chart/bench/ClassBench.h"

int main(int argc, char** argv) {
    // A child started by one of the fresh-process benchmarks.
    if (int status = chart::bench::runChildMode(argc, argv); status >= 0) return status;
    // The in-process window benchmarks show real windows: on the X server of DISPLAY when there
    // is one (as scripts/chart-bench.sh runs it), else offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    app.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
