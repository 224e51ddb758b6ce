#include <gtest/gtest.h>

#include <cmath>

#include "SampleLog.h"
#include "chart/logic/Calendar.h"
#include "chart/logic/Facts.h"

using namespace chart;
using chart::testing::dayPoint;

namespace {

const int kMonday = dayNumber(2026, 11, 2);

// The weekly factor of the least-squares line through (day, log10 rate), by the textbook sums.
double handFit(const std::vector<std::pair<int, double>>& points) {
    double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (auto [day, rate] : points) {
        double x = day, y = std::log10(rate);
        n += 1;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return std::pow(10.0, 7 * slope);
}

ChartInput inputOf(const std::vector<double>& rights, int firstDay = kMonday) {
    ChartInput input;
    for (std::size_t i = 0; i < rights.size(); ++i)
        input.points.push_back(dayPoint(firstDay + static_cast<int>(i), rights[i], 2));
    return input;
}

}  // namespace

TEST(Phases, EachPhaseHasItsOwnLeastSquaresFit) {
    // Uneven rates, so that no fit is exact; days missed here and there.
    const std::vector<std::pair<int, double>> before = {{0, 12}, {1, 15}, {2, 11}, {4, 16}, {7, 14}, {8, 19}, {10, 17}};
    const std::vector<std::pair<int, double>> after = {{14, 20}, {15, 26}, {17, 24}, {18, 31},
                                                       {21, 29}, {22, 38}, {24, 41}, {25, 37}};
    ChartInput input;
    for (auto [d, rate] : before) input.points.push_back(dayPoint(kMonday + d, rate, 30 - rate));
    for (auto [d, rate] : after) input.points.push_back(dayPoint(kMonday + d, rate, 45 - rate));
    input.phases = {{kMonday + 14, "Timed practice"}};

    ChartFacts facts = chartFacts(input);
    ASSERT_EQ(facts.phases.size(), 2u);
    const PhaseFacts& first = facts.phases[0];
    const PhaseFacts& second = facts.phases[1];
    EXPECT_EQ(first.label, "");
    EXPECT_FALSE(first.day);
    EXPECT_EQ(first.nextDay, kMonday + 14);
    EXPECT_EQ(second.label, "Timed practice");
    EXPECT_EQ(second.day, kMonday + 14);
    EXPECT_EQ(first.points(), before.size());
    EXPECT_EQ(second.points(), after.size());

    auto shifted = [](std::vector<std::pair<int, double>> points, double from) {
        for (auto& p : points) p.second = from - p.second;
        return points;
    };
    ASSERT_TRUE(first.right && second.right && first.wrong && second.wrong);
    EXPECT_NEAR(first.right->weeklyFactor(), handFit(before), 1e-9);
    EXPECT_NEAR(second.right->weeklyFactor(), handFit(after), 1e-9);
    EXPECT_NEAR(first.wrong->weeklyFactor(), handFit(shifted(before, 30)), 1e-9);
    EXPECT_NEAR(second.wrong->weeklyFactor(), handFit(shifted(after, 45)), 1e-9);
    // Each fit is drawn over its own phase.
    EXPECT_EQ(first.right->firstDay, kMonday);
    EXPECT_EQ(first.right->lastDay, kMonday + 10);
    EXPECT_EQ(second.right->firstDay, kMonday + 14);
    EXPECT_EQ(second.right->lastDay, kMonday + 25);
    EXPECT_EQ(first.rightLabel, celerationLabel(handFit(before)));
    // The chart's celeration is the current phase's; one fit over all days would differ.
    EXPECT_NEAR(facts.right->weeklyFactor(), handFit(after), 1e-9);
    std::vector<std::pair<int, double>> all = before;
    all.insert(all.end(), after.begin(), after.end());
    EXPECT_GT(std::fabs(handFit(all) - handFit(after)), 0.05);
}

TEST(Phases, PhasesBeforeTheChartOrWithoutDaysYet) {
    ChartInput input = inputOf(std::vector<double>(10, 20.0));
    input.phases = {{kMonday - 400, "Long ago"}, {kMonday - 300, "Last year"}, {kMonday + 30, "Next month"}};
    ChartFacts facts = chartFacts(input);
    // The phase that ended before the chart is not shown; the one still going on is, without its line.
    ASSERT_EQ(facts.phases.size(), 2u);
    EXPECT_EQ(facts.phases[0].label, "Last year");
    EXPECT_EQ(facts.phases[0].points(), 10u);
    EXPECT_EQ(facts.phases[1].label, "Next month");
    EXPECT_EQ(facts.phases[1].points(), 0u);
    EXPECT_EQ(facts.phases[1].rightLabel, "none (no days yet)");
    EXPECT_FALSE(facts.decision);  // the current phase has no days to decide on
}

TEST(ProgressLine, RunsFromThePhasesFirstDayToTheAimStar) {
    ChartInput input = inputOf({10, 12, 14});
    input.aimNote = AimMark{40, kMonday + 20};
    ChartFacts facts = chartFacts(input);
    ASSERT_TRUE(facts.phases.back().progress);
    const ProgressLine& line = *facts.phases.back().progress;
    EXPECT_EQ(line.fromDay, kMonday);
    EXPECT_DOUBLE_EQ(line.fromRate, 10);
    EXPECT_DOUBLE_EQ(line.rateOn(kMonday + 10), 20);  // halfway on a log scale
    EXPECT_DOUBLE_EQ(line.rateOn(kMonday + 20), 40);
    EXPECT_DOUBLE_EQ(line.rateOn(kMonday + 30), 40);  // after the aim day: the aim
    EXPECT_EQ(facts.aimDay, kMonday + 20);
    EXPECT_EQ(facts.aimRate, 40);

    // A first day without right answers starts the line at its record floor (two minutes: .5).
    input.points[0] = dayPoint(kMonday, 0, 3, 2);
    EXPECT_DOUBLE_EQ(chartFacts(input).phases.back().progress->fromRate, 0.5);
    // The note's rate wins over the unit file's aim.
    input.aim = 25;
    EXPECT_EQ(chartFacts(input).aimRate, 40);
}

TEST(DecisionFlags, ThreeChartedDaysRunningBelowTheLineOfProgress) {
    // The line rises from 10 on day 0 to 40 on day 20: 10 * 4^(k/20). Days at 1.1 times the line
    // are above it, days at 0.8 times below.
    auto lineRate = [](int k) { return 10 * std::pow(4.0, k / 20.0); };
    auto build = [&](const std::vector<int>& belowDays, int days) {
        std::vector<double> rights;
        for (int k = 0; k < days; ++k) {
            bool below = std::find(belowDays.begin(), belowDays.end(), k) != belowDays.end();
            rights.push_back(k == 0 ? 10 : lineRate(k) * (below ? 0.8 : 1.1));
        }
        ChartInput input = inputOf(rights);
        input.aimNote = AimMark{40, kMonday + 20};
        return chartFacts(input);
    };
    struct Case {
        const char* what;
        std::vector<int> below;
        int days;
        std::vector<int> flagged;
        std::size_t daysBelowAtEnd;  // 0: no decision due
    } cases[] = {
        {"two days below, then above: no flag", {4, 5}, 8, {}, 0},
        {"two days below at the end: no flag yet", {6, 7}, 8, {}, 0},
        {"three days below: the third is flagged", {5, 6, 7}, 8, {7}, 3},
        {"four days below: still the third, and due", {4, 5, 6, 7}, 8, {6}, 4},
        {"three below, then above: flagged, no longer due", {3, 4, 5}, 8, {5}, 0},
        {"two runs of three", {1, 2, 3, 5, 6, 7}, 8, {3, 7}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartFacts facts = build(c.below, c.days);
        std::vector<int> expected;
        for (int k : c.flagged) expected.push_back(kMonday + k);
        EXPECT_EQ(facts.flaggedDays, expected);
        EXPECT_EQ(facts.phases.back().flaggedDays, expected);
        if (c.daysBelowAtEnd == 0) {
            EXPECT_FALSE(facts.decision);
            continue;
        }
        ASSERT_TRUE(facts.decision);
        EXPECT_TRUE(facts.decision->byAimLine);
        EXPECT_EQ(facts.decision->daysBelow, c.daysBelowAtEnd);
        EXPECT_EQ(facts.decision->sinceDay, expected.back());
    }
    ChartFacts due = build({5, 6, 7}, 8);
    EXPECT_EQ(due.decision->text, "Decision due since Nov 9: 3 days below the aim line");
}

TEST(DecisionFlags, ANewPhaseStartsANewLineAndANewCount) {
    // Days 3 to 7 lie below the one line from day 0 to the aim: five days running.
    ChartInput input = inputOf({10, 11, 12, 5, 5, 5, 5, 6});
    input.aimNote = AimMark{40, kMonday + 20};
    EXPECT_EQ(chartFacts(input).flaggedDays, std::vector<int>{kMonday + 5});

    // A change on day 5: two days below before it; after it a line of its own from 5 on day 5,
    // which days 6 and 7 fall under by less than a run of three.
    input.phases = {{kMonday + 5, "Smaller steps"}};
    ChartFacts facts = chartFacts(input);
    ASSERT_EQ(facts.phases.size(), 2u);
    ASSERT_TRUE(facts.phases[1].progress);
    EXPECT_EQ(facts.phases[1].progress->fromDay, kMonday + 5);
    EXPECT_DOUBLE_EQ(facts.phases[1].progress->fromRate, 5);
    EXPECT_TRUE(facts.flaggedDays.empty());
    EXPECT_FALSE(facts.decision);
    // One more day below in the new phase makes three.
    input.points.push_back(dayPoint(kMonday + 8, 6, 2));
    EXPECT_EQ(chartFacts(input).flaggedDays, std::vector<int>{kMonday + 8});
}

TEST(DecisionFlags, WithoutAnAimDateTheCelerationMinimum) {
    auto grow = [](double weekly, int days) {
        std::vector<double> rights;
        for (int d = 0; d < days; ++d) rights.push_back(20 * std::pow(weekly, d / 7.0));
        return rights;
    };
    struct Case {
        const char* what;
        std::vector<double> rights;
        std::vector<int> flagged;
    } cases[] = {
        {"six flat days: too few to judge", grow(1.0, 6), {}},
        {"seven flat days: the seventh is flagged", grow(1.0, 7), {6}},
        {"ten days at x1.1: flagged on the seventh, once", grow(1.1, 10), {6}},
        {"ten days at x1.3: above the minimum", grow(1.3, 10), {}},
        {"seven days without a right answer", std::vector<double>(7, 0.0), {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartInput input = inputOf(c.rights);
        input.aim = 60;  // a unit file's aim has no date: the minimum rule holds
        ChartFacts facts = chartFacts(input);
        std::vector<int> expected;
        for (int k : c.flagged) expected.push_back(kMonday + k);
        EXPECT_EQ(facts.flaggedDays, expected);
        EXPECT_EQ(facts.decision.has_value(), !expected.empty());
        if (facts.decision) {
            EXPECT_FALSE(facts.decision->byAimLine);
            EXPECT_EQ(facts.decision->sinceDay, expected.front());
        }
    }
    ChartFacts flat = chartFacts(inputOf(grow(1.1, 10)));
    EXPECT_EQ(flat.decision->text, "Decision due since Nov 8: right x1.1 per week, under x1.25");
    ChartFacts none = chartFacts(inputOf(std::vector<double>(7, 0.0)));
    EXPECT_EQ(none.decision->text, "Decision due since Nov 8: no right celeration, under x1.25");

    // Growth that picks up again ends the decision; the flag stays where it was.
    std::vector<double> rights = grow(1.0, 8);
    for (double r : grow(2.5, 14)) rights.push_back(r * 1.2);
    ChartFacts recovered = chartFacts(inputOf(rights));
    EXPECT_EQ(recovered.flaggedDays, std::vector<int>{kMonday + 6});
    EXPECT_FALSE(recovered.decision);
}

TEST(AimMet, ThreeChartedDaysRunningAtOrAboveTheAim) {
    struct Case {
        const char* what;
        std::vector<double> rights;
        std::optional<int> metOn;
    } cases[] = {
        {"two days at the aim", {38, 41, 42, 39}, std::nullopt},
        {"three days running, the aim itself counts", {38, 41, 39, 40, 45, 50, 30}, 5},
        {"the first time counts", {40, 40, 40, 10, 40, 40, 40}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartInput input = inputOf(c.rights);
        input.aim = 40;
        ChartFacts facts = chartFacts(input);
        if (c.metOn) EXPECT_EQ(facts.aimMetDay, kMonday + *c.metOn);
        else EXPECT_FALSE(facts.aimMetDay);
    }
    // No aim, no "Aim met".
    EXPECT_FALSE(chartFacts(inputOf({50, 50, 50})).aimMetDay);
}
