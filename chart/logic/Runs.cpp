#include "chart/logic/Runs.h"

#include <algorithm>
#include <map>

#include "chart/logic/Calendar.h"

namespace chart {

std::vector<Pair> pairsOf(const std::vector<RunRecord>& runs) {
    std::vector<Pair> pairs;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    for (const RunRecord& r : runs) {
        // An existing entry is left alone, so at->second is the pair's place in the list whether
        // it is new or not. A new pair is given the size before the push, which is where the push
        // then puts it.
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
        // A tie keeps the run already held, which is the earliest only if the runs come in time
        // order, as runsOf returns them.
        if (betterOfDay(r, point.run)) point.run = r;
    }
    std::vector<DayPoint> points;
    points.reserve(days.size());
    for (auto& [day, point] : days) points.push_back(std::move(point));
    return points;
}

bool betterOfDay(const RunRecord& run, const RunRecord& best) {
    return run.rightPerMinute > best.rightPerMinute ||
           (run.rightPerMinute == best.rightPerMinute && run.wrongPerMinute < best.wrongPerMinute);
}

void PairHistory::add(const RunRecord& run) {
    ++pair.runs;
    const int day = dayOf(run);
    auto at = days.lower_bound(day);
    if (at == days.end() || at->first != day) {
        days.emplace_hint(at, day, DayPoint{day, run, 1});
    } else {
        DayPoint& point = at->second;
        ++point.runsThatDay;
        // In time order the earliest of equal runs came first; here it may come later.
        if (betterOfDay(run, point.run) || (!betterOfDay(point.run, run) && run.secondOfDay < point.run.secondOfDay))
            point.run = run;
    }
    // The first run is taken whatever its date, since the latest fields still hold their starting
    // zeros. A run in the same second as the latest replaces it and leaves inTimeOrder true.
    if (pair.runs == 1 || day > latestDay || (day == latestDay && run.secondOfDay >= latestSecond)) {
        latestDay = day;
        latestSecond = run.secondOfDay;
        user = run.user;
    } else {
        inTimeOrder = false;
    }
}

std::vector<DayPoint> PairHistory::points() const {
    std::vector<DayPoint> out;
    out.reserve(days.size());
    for (const auto& [day, point] : days) out.push_back(point);
    return out;
}

void LogSummary::add(const RunRecord& run) {
    ++runs;
    auto isRunsPair = [&run](const PairHistory& p) { return p.pair.module == run.module && p.pair.unit == run.unit; };
    if (last_ >= pairs.size() || !isRunsPair(pairs[last_])) {
        // A log of a few pairs mostly takes turns between them: a look along them costs less than
        // the two strings of the index's key.
        constexpr std::size_t kFewPairs = 8;
        auto among = pairs.size() <= kFewPairs ? std::find_if(pairs.begin(), pairs.end(), isRunsPair) : pairs.end();
        if (among != pairs.end()) {
            last_ = static_cast<std::size_t>(among - pairs.begin());
        } else {
            auto [at, fresh] = index_.try_emplace({run.module, run.unit}, pairs.size());
            if (fresh) pairs.push_back(PairHistory{Pair{run.module, run.unit, 0}, {}, {}, 0, 0, true});
            last_ = at->second;
        }
    }
    pairs[last_].add(run);
}

const PairHistory* LogSummary::find(const std::string& module, const std::string& unit) const {
    auto at = index_.find({module, unit});
    // The pointer leads into the pairs vector, so adding a run of a new pair can invalidate it.
    return at == index_.end() ? nullptr : &pairs[at->second];
}

std::vector<Pair> pairsOf(const LogSummary& log) {
    std::vector<Pair> out;
    out.reserve(log.pairs.size());
    for (const PairHistory& p : log.pairs) out.push_back(p.pair);
    return out;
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
