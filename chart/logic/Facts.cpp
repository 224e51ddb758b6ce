/*
 * Works out what a pair's chart says beyond its points: where it starts, its phases with their
 * celerations, the flagged days, the decision and the day the aim was met. chartFacts first fixes
 * the start day, then has phaseBounds give each phase a range of indexes into input.points, which
 * the later steps rely on. With an aim note, a phase is judged against a progress line to that
 * aim; without one, by its right celeration. The last phase is the current one and alone gives the
 * decision.
 */
#include "chart/logic/Facts.h"

#include <algorithm>
#include <cmath>

#include "chart/logic/Calendar.h"

namespace chart {
namespace {

// A rate below the line by more than the rounding of the log's two decimals can explain.
bool below(double rate, double line) { return rate < line * (1 - 1e-9); }

std::string noFitLabel(const std::vector<RatePoint>& points) {
    if (points.empty()) return "none (no days yet)";
    bool anyAboveZero = std::any_of(points.begin(), points.end(), [](const RatePoint& p) { return p.rate > 0; });
    return anyAboveZero ? "none (under 7 days)" : "none (all zero)";
}

// The phases in day order; the days before the first phase are a phase too when they are on the
// chart (or when there is no phase at all).
std::vector<PhaseFacts> phaseBounds(const ChartInput& input, int startDay, std::size_t firstOnChart) {
    std::vector<PhaseFacts> phases;
    // The days before the first phase: no day of its own, ending where the first phase begins.
    PhaseFacts before;
    if (!input.phases.empty()) before.nextDay = input.phases.front().day;
    phases.push_back(before);
    for (std::size_t i = 0; i < input.phases.size(); ++i) {
        PhaseFacts p;
        p.label = input.phases[i].label;
        p.day = input.phases[i].day;
        if (i + 1 < input.phases.size()) p.nextDay = input.phases[i + 1].day;
        phases.push_back(p);
    }
    const std::vector<DayPoint>& points = input.points;
    for (PhaseFacts& p : phases) {
        // Each range starts at firstPoint and stops before endPoint, and a phase's own day belongs
        // to it. With phases on days 10 and 20 and points on days 8, 12 and 20, the ranges are 0
        // to 1, 1 to 2 and 2 to 3.
        std::size_t i = firstOnChart;
        while (i < points.size() && p.day && points[i].day < *p.day) ++i;
        p.firstPoint = i;
        while (i < points.size() && (!p.nextDay || points[i].day < *p.nextDay)) ++i;
        p.endPoint = i;
    }
    // Phases that ended before the chart begins, and the days before the first phase when none
    // of them is on the chart, are not shown.
    std::vector<PhaseFacts> shown;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        PhaseFacts& p = phases[i];
        // A phase whose next one begins on startDay ended the day before and is dropped. The last
        // phase has no nextDay and is always kept, so the result is never empty, which chartFacts
        // needs.
        bool keep = i == 0 ? p.points() > 0 || input.phases.empty() : !p.nextDay || *p.nextDay > startDay;
        if (keep) shown.push_back(std::move(p));
    }
    return shown;
}

// Needs phase.progress to be set.
void flagByAimLine(const ChartInput& input, PhaseFacts& phase) {
    std::size_t running = 0;
    for (std::size_t i = phase.firstPoint; i < phase.endPoint; ++i) {
        const DayPoint& p = input.points[i];
        running = below(p.run.rightPerMinute, phase.progress->rateOn(p.day)) ? running + 1 : 0;
        // Equal, not at least: a longer stretch is flagged once, on the day it reaches the limit,
        // and a day on or above the line starts the count anew.
        if (running == kDaysBelowForDecision) phase.flaggedDays.push_back(p.day);
    }
}

// Whether the phase's right celeration, over its days up to each one, is under the minimum; a
// phase whose right answers give no fit over seven days or more is under it too.
std::vector<bool> underMinimum(const ChartInput& input, const PhaseFacts& phase) {
    std::vector<bool> under;
    // One series grows day by day, so a day's verdict never depends on later days.
    CelerationSeries soFar;
    for (std::size_t i = phase.firstPoint; i < phase.endPoint; ++i) {
        soFar.add({input.points[i].day, input.points[i].run.rightPerMinute});
        bool held = false;
        if (soFar.size() >= kDaysForCelerationRule) {
            auto fit = soFar.fit(input.fitDays);
            held = !fit || fit->weeklyFactor() < kMinimumWeeklyCeleration;
        }
        under.push_back(held);
    }
    return under;
}

std::optional<Decision> decisionOf(const ChartInput& input, const PhaseFacts& phase, const std::vector<bool>& under) {
    if (phase.points() == 0) return std::nullopt;
    Decision d;
    if (phase.progress) {
        std::size_t running = 0;
        // Counts back from the latest day, so a stretch that has since ended gives no decision.
        for (std::size_t i = phase.endPoint; i > phase.firstPoint; --i) {
            const DayPoint& p = input.points[i - 1];
            if (!below(p.run.rightPerMinute, phase.progress->rateOn(p.day))) break;
            ++running;
        }
        if (running < kDaysBelowForDecision) return std::nullopt;
        d.byAimLine = true;
        d.daysBelow = running;
        // The day the stretch reached the limit, as flagByAimLine flags it. Were the limit 3, with
        // endPoint 10 and 5 days below, points 5 to 9 are below and index 10 - 5 + 3 - 1 = 7 is
        // the third of them.
        d.sinceDay = input.points[phase.endPoint - running + kDaysBelowForDecision - 1].day;
        d.text =
            "Decision due since " + monthDay(d.sinceDay) + ": " + std::to_string(running) + " days below the aim line";
        return d;
    }
    if (under.empty() || !under.back()) return std::nullopt;
    // Goes back to the start of the last unbroken stretch: for no, yes, no, yes, yes it stops at
    // index 3.
    std::size_t first = under.size() - 1;
    while (first > 0 && under[first - 1]) --first;
    d.byAimLine = false;
    d.sinceDay = input.points[phase.firstPoint + first].day;
    std::string right = phase.right ? "right " + phase.rightLabel : std::string("no right celeration");
    d.text = "Decision due since " + monthDay(d.sinceDay) + ": " + right + ", under " + kMinimumWeeklyCelerationText;
    return d;
}

}  // namespace

double ProgressLine::rateOn(int day) const {
    // From toDay on the line is level at the aim. The second test also keeps the division below
    // from a span of zero days.
    if (day >= toDay || toDay <= fromDay) return toRate;
    if (day <= fromDay) return fromRate;
    double t = double(day - fromDay) / double(toDay - fromDay);
    // Straight on a logarithmic scale, so both rates must be above zero. From 10 on day 0 to 40 on
    // day 14, day 7 gives 20, not 25.
    return std::pow(10.0, std::log10(fromRate) + t * (std::log10(toRate) - std::log10(fromRate)));
}

int chartStartDay(const std::vector<DayPoint>& points) {
    if (points.empty()) return 0;
    int start = sundayOnOrBefore(points.front().day);
    int last = points.back().day;
    // Puts the last day in the chart's final week and keeps the start on a Sunday. For a chart of
    // 140 days, the start would be 19 weeks before the last day's Sunday.
    if (last - start > kChartDays - 1) start = sundayOnOrBefore(last) - (kChartDays / 7 - 1) * 7;
    return start;
}

ChartFacts chartFacts(const ChartInput& input) {
    ChartFacts facts;
    facts.startDay = chartStartDay(input.points);
    const std::vector<DayPoint>& points = input.points;
    std::size_t firstOnChart = 0;
    while (firstOnChart < points.size() && points[firstOnChart].day < facts.startDay) ++firstOnChart;
    facts.daysBefore = firstOnChart;
    // The note's aim goes before the unit file's, and a file aim of 0 counts as no aim.
    if (input.aimNote) {
        facts.aimRate = input.aimNote->rate;
        facts.aimDay = input.aimNote->day;
    } else if (input.aim && *input.aim > 0) {
        facts.aimRate = *input.aim;
    }

    facts.phases = phaseBounds(input, facts.startDay, firstOnChart);
    std::vector<bool> under;  // of the phase last looked at
    for (PhaseFacts& phase : facts.phases) {
        // Emptied for each phase, also one without points, so that decisionOf gets no verdicts of
        // an earlier phase.
        under.clear();
        std::vector<RatePoint> right, wrong;
        for (std::size_t i = phase.firstPoint; i < phase.endPoint; ++i) {
            right.push_back({points[i].day, points[i].run.rightPerMinute});
            wrong.push_back({points[i].day, points[i].run.wrongPerMinute});
        }
        phase.right = fitCeleration(right, input.fitDays);
        phase.wrong = fitCeleration(wrong, input.fitDays);
        phase.rightLabel = phase.right ? celerationLabel(phase.right->weeklyFactor()) : noFitLabel(right);
        phase.wrongLabel = phase.wrong ? celerationLabel(phase.wrong->weeklyFactor()) : noFitLabel(wrong);
        if (phase.points() == 0) continue;
        if (input.aimNote) {
            // With no right answers in 2 minutes the line starts at 1 / 2 = 0.5, since zero has no
            // logarithm for rateOn.
            const DayPoint& first = points[phase.firstPoint];
            // A first day without right answers starts the line at its record floor.
            double from = first.run.rightPerMinute > 0 ? first.run.rightPerMinute : 1.0 / first.run.minutes;
            // An aim day on or before the phase's first day leaves no span to climb, so the line
            // is level at the aim rate.
            if (input.aimNote->day > first.day)
                phase.progress = ProgressLine{first.day, from, input.aimNote->day, input.aimNote->rate};
            else phase.progress = ProgressLine{first.day, input.aimNote->rate, first.day, input.aimNote->rate};
            flagByAimLine(input, phase);
        } else {
            under = underMinimum(input, phase);
            // Flags the first day of each stretch under the minimum: no, yes, yes, no, yes flags
            // indexes 1 and 4.
            for (std::size_t i = 0; i < under.size(); ++i)
                if (under[i] && (i == 0 || !under[i - 1]))
                    phase.flaggedDays.push_back(points[phase.firstPoint + i].day);
        }
        facts.flaggedDays.insert(facts.flaggedDays.end(), phase.flaggedDays.begin(), phase.flaggedDays.end());
    }
    const PhaseFacts& current = facts.phases.back();
    facts.right = current.right;
    facts.wrong = current.wrong;
    facts.rightLabel = current.rightLabel;
    facts.wrongLabel = current.wrongLabel;
    facts.decision = decisionOf(input, current, under);

    if (facts.aimRate) {
        // Counts charted days in a row at or above the aim, across phases; days without a point do
        // not break the row. The first day to complete it stands, even if later rates fall.
        std::size_t running = 0;
        for (std::size_t i = firstOnChart; i < points.size() && !facts.aimMetDay; ++i) {
            running = below(points[i].run.rightPerMinute, *facts.aimRate) ? 0 : running + 1;
            if (running == kDaysAtAimToMeetIt) facts.aimMetDay = points[i].day;
        }
    }
    return facts;
}

}  // namespace chart
