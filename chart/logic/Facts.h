#pragma once
#include <optional>
#include <string>
#include <vector>

#include "chart/logic/Celeration.h"
#include "chart/logic/Notes.h"
#include "chart/logic/Runs.h"

namespace chart {

inline constexpr int kChartDays = 140;

// What the chart shows of one module/unit pair.
struct ChartInput {
    std::string module, unit, user;
    std::vector<DayPoint> points;    // best run of each day, sorted by day
    std::optional<double> aim;       // the unit file's aim rate
    std::optional<AimMark> aimNote;  // an aim with a date from the chart notes; its rate wins
    std::vector<PhaseMark> phases;   // sorted by day, one a day
    int fitDays = 0;                 // 0: fit every day of a phase on the chart
    std::string status;
};

// The common minimum: practice that grows right answers by less than this a week wants a change.
inline constexpr double kMinimumWeeklyCeleration = 1.25;
inline constexpr const char* kMinimumWeeklyCelerationText = "x1.25";
// Charted days running below the line of progress that call for a decision.
inline constexpr std::size_t kDaysBelowForDecision = 3;
// Charted days a phase needs before its celeration is held against the minimum.
inline constexpr std::size_t kDaysForCelerationRule = 7;
// Charted days running at or above the aim that meet it.
inline constexpr std::size_t kDaysAtAimToMeetIt = 3;

// The line of progress: straight on the chart (in the logarithm of the rate) from a phase's first
// charted day to the aim star; the aim rate itself after the aim day.
struct ProgressLine {
    int fromDay = 0;
    double fromRate = 0;
    int toDay = 0;
    double toRate = 0;
    double rateOn(int day) const;
};

// One phase: the days from its date to the next phase's date.
struct PhaseFacts {
    std::string label;           // empty for the days before the first phase
    std::optional<int> day;      // the phase's date; none for the days before the first phase
    std::optional<int> nextDay;  // the next phase's date
    std::size_t firstPoint = 0;  // its points are input.points[firstPoint, endPoint)
    std::size_t endPoint = 0;
    std::optional<Celeration> right, wrong;
    std::string rightLabel, wrongLabel;  // "x1.5 per week", or why there is none
    std::optional<ProgressLine> progress;
    std::vector<int> flaggedDays;
    std::size_t points() const { return endPoint - firstPoint; }
};

// A decision is due in the current (last) phase.
struct Decision {
    int sinceDay = 0;
    bool byAimLine = true;      // false: by the celeration minimum (no aim date)
    std::size_t daysBelow = 0;  // aim line: charted days running below it, up to the last one
    std::string text;           // "Decision due since Nov 12: 3 days below the aim line"
};

struct ChartFacts {
    int startDay = 0;                // the Sunday of day line 0
    std::size_t daysBefore = 0;      // days with runs before the chart's 140 days
    std::vector<PhaseFacts> phases;  // at least one; in day order
    // The last phase's celerations: the practice as it is now.
    std::optional<Celeration> right, wrong;
    std::string rightLabel, wrongLabel;
    std::optional<double> aimRate;  // the note's rate, else the unit file's when above 0
    std::optional<int> aimDay;      // from an aim note
    std::vector<int> flaggedDays;   // of every phase, in day order
    std::optional<Decision> decision;
    std::optional<int> aimMetDay;  // the third charted day running at or above the aim, the first time
};

// The first day of the chart: the Sunday on or before the first point, or, when the points span
// more than 140 days, the Sunday that keeps the last point on the chart.
int chartStartDay(const std::vector<DayPoint>& points);
// Days with runs before the start day take no part in fits, flags or the aim.
ChartFacts chartFacts(const ChartInput& input);

}  // namespace chart
