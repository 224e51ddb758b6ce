#pragma once
#include <map>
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
// Whether run is a better one of its day than best: more right per minute, or as many and fewer
// wrong per minute.
bool betterOfDay(const RunRecord& run, const RunRecord& best);

// One pair's runs taken one at a time in log order, in any order of time: what its chart needs of
// them, without the runs themselves.
struct PairHistory {
    Pair pair;
    std::map<int, DayPoint> days;  // the best run of each day so far; of equals the earliest in time
    std::string user;              // of the latest run (of runs in the same second, the last in the log)
    int latestDay = 0, latestSecond = 0;
    bool inTimeOrder = true;  // no run came after one later in time
    void add(const RunRecord& run);
    // The same points as bestOfDay of the pair's runs in date and time order.
    std::vector<DayPoint> points() const;
};

// What the chart keeps of a whole log: the counts of its lines and runs, and the history of each
// pair, in the order of their first run. Its size grows with the pairs and days, not the runs.
class LogSummary : public LineCounts {
public:
    std::size_t runs = 0;
    std::vector<PairHistory> pairs;
    void add(const RunRecord& run);
    const PairHistory* find(const std::string& module, const std::string& unit) const;

private:
    std::map<std::pair<std::string, std::string>, std::size_t> index_;
    std::size_t last_ = 0;  // the pair of the run before, which the next run mostly shares
};
std::vector<Pair> pairsOf(const LogSummary& log);

}  // namespace chart

namespace chart {
// The index of the pair with that module and unit (either may be left out: the first pair that
// fits the other); the first pair when both are left out. Nothing when none fits.
std::optional<std::size_t> findPair(const std::vector<Pair>& pairs, const std::optional<std::string>& module,
                                    const std::optional<std::string>& unit);
}  // namespace chart
