#include "chart/logic/Runs.h"

#include <algorithm>
#include <map>

#include "chart/logic/Calendar.h"

namespace chart {

std::vector<Pair> pairsOf(const std::vector<RunRecord>& runs) {
    std::vector<Pair> pairs;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    for (const RunRecord& r : runs) {
        auto [at, fresh] = index.try_emplace({r.module, r.unit}, pairs.size());
        if (fresh) pairs.push_back({r.module, r.unit, 0});
        ++pairs[at->second].runs;
    }
    return pairs;
}

int dayOf(const RunRecord& run) { return dayNumber(run.year, run.month, run.day); }

std::vector<RunRecord> runsOf(const std::vector<RunRecord>& runs, const std::string& module, const std::string& unit) {
    std::vector<RunRecord> chosen;
    for (const RunRecord& r : runs)
        if (r.module == module && r.unit == unit) chosen.push_back(r);
    std::stable_sort(chosen.begin(), chosen.end(), [](const RunRecord& a, const RunRecord& b) {
        int da = dayOf(a), db = dayOf(b);
        return da != db ? da < db : a.secondOfDay < b.secondOfDay;
    });
    return chosen;
}

std::vector<DayPoint> bestOfDay(const std::vector<RunRecord>& runs) {
    std::map<int, DayPoint> days;
    for (const RunRecord& r : runs) {
        int day = dayOf(r);
        auto [at, fresh] = days.try_emplace(day, DayPoint{day, r, 0});
        DayPoint& point = at->second;
        ++point.runsThatDay;
        if (fresh) continue;
        const RunRecord& best = point.run;
        bool better = r.rightPerMinute > best.rightPerMinute ||
                      (r.rightPerMinute == best.rightPerMinute && r.wrongPerMinute < best.wrongPerMinute);
        if (better) point.run = r;
    }
    std::vector<DayPoint> points;
    points.reserve(days.size());
    for (auto& [day, point] : days) points.push_back(std::move(point));
    return points;
}

}  // namespace chart

namespace chart {
std::optional<std::size_t> findPair(const std::vector<Pair>& pairs, const std::optional<std::string>& module,
                                    const std::optional<std::string>& unit) {
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if ((!module || pairs[i].module == *module) && (!unit || pairs[i].unit == *unit)) return i;
    return std::nullopt;
}
}  // namespace chart
