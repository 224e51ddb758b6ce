#pragma once
#include <optional>
#include <string>
#include <vector>

#include "chart/logic/RecordParse.h"

namespace chart {

struct Pair {
    std::string module;
    std::string unit;
    std::size_t runs = 0;
};

// The module/unit pairs of the log, in the order of their first run.
std::vector<Pair> pairsOf(const std::vector<RunRecord>& runs);
// The runs of one pair in date and time order (runs of the same second keep log order).
std::vector<RunRecord> runsOf(const std::vector<RunRecord>& runs, const std::string& module, const std::string& unit);

int dayOf(const RunRecord& run);

struct DayPoint {
    int day = 0;  // day number (Calendar.h)
    RunRecord run;
    std::size_t runsThatDay = 0;
};

// One point per day: the day's best run, the one with most right per minute; of equals, the
// one with fewest wrong per minute; of those, the earliest. Sorted by day.
std::vector<DayPoint> bestOfDay(const std::vector<RunRecord>& runs);

}  // namespace chart

namespace chart {
// The index of the pair with that module and unit (either may be left out: the first pair that
// fits the other); the first pair when both are left out. Nothing when none fits.
std::optional<std::size_t> findPair(const std::vector<Pair>& pairs, const std::optional<std::string>& module,
                                    const std::optional<std::string>& unit);
}  // namespace chart
