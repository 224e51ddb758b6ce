#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, and each benchmark's figure kept (the median where there are
// repetitions) for the summary of figures, baselines and goals at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        double seconds = 0;  // real time of one iteration
        std::map<std::string, double> counters;
    };
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the summary table; figures whose benchmarks did not run are left out.
    void printSummary() const;

private:
    std::map<std::string, Figure> figures_;
    std::map<std::string, bool> fromMedian_;
};
