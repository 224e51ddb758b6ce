/*
 * Checks the fit of a growth line to daily rates, its weekly factor and its label. The tests build
 * points whose factor is known exactly, so the fit must give it back to within rounding. They also
 * fix which points count: zeros are dropped, and at least seven days must be covered, counting
 * both the first and the last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chart/logic/Celeration.h"

using namespace chart;

namespace {
// A rate that changes by factor every week, one point a day from day first for days days.
std::vector<RatePoint> series(double start, double factor, int days, int first = 20000) {
    std::vector<RatePoint> points;
    // Dividing by 7.0 keeps the growth smooth from day to day; whole-number division would make it
    // jump once a week.
    for (int d = 0; d < days; ++d) points.push_back({first + d, start * std::pow(factor, d / 7.0)});
    return points;
}
}  // namespace

TEST(Celeration, DoublingAndHalvingEveryWeek) {
    auto up = fitCeleration(series(5, 2, 21));
    // The assertion ends the test on an empty result, before up is dereferenced.
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->weeklyFactor(), 2.0, 1e-9);
    EXPECT_EQ(celerationLabel(up->weeklyFactor()), "x2.0 per week");
    EXPECT_NEAR(up->rateOn(20000), 5, 1e-9);
    // Two weeks after the first day: 5 * 2 * 2 = 20.
    EXPECT_NEAR(up->rateOn(20014), 20, 1e-9);
    EXPECT_EQ(up->firstDay, 20000);
    EXPECT_EQ(up->lastDay, 20020);

    auto down = fitCeleration(series(40, 0.5, 21));
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->weeklyFactor(), 0.5, 1e-9);
    EXPECT_EQ(celerationLabel(down->weeklyFactor()), "/2.0 per week");
}

TEST(Celeration, Labels) {
    EXPECT_EQ(celerationLabel(1.0), "x1.0 per week");
    EXPECT_EQ(celerationLabel(1.25), "x1.2 per week");  // 1.25 is exact in binary: to the even neighbour
    EXPECT_EQ(celerationLabel(12.54), "x12.5 per week");
    // Factors below 1 are shown as a division by their reciprocal, which 0 does not have, hence
    // the "?" below.
    EXPECT_EQ(celerationLabel(1 / 1.5), "/1.5 per week");
    EXPECT_EQ(celerationLabel(0), "?");
}

TEST(Celeration, NeedsTwoPointsOverSevenDays) {
    EXPECT_FALSE(fitCeleration({}));
    EXPECT_FALSE(fitCeleration({{100, 5}}));
    EXPECT_FALSE(fitCeleration(series(5, 2, 6)));  // six days
    EXPECT_TRUE(fitCeleration(series(5, 2, 7)));
    EXPECT_TRUE(fitCeleration({{100, 5}, {106, 10}}));  // two points seven days apart
}

TEST(Celeration, ZeroRatesAreLeftOut) {
    std::vector<RatePoint> points = series(5, 2, 14);
    // Day 20003 now has a zero beside its real rate, and day 20015 only a zero. Neither may bend
    // the line, and lastDay stays at the last nonzero point, 20013.
    points.insert(points.begin() + 3, {20003, 0});
    points.push_back({20015, 0});
    auto c = fitCeleration(points);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->weeklyFactor(), 2.0, 1e-9);
    EXPECT_EQ(c->lastDay, 20013);
    std::vector<RatePoint> zeros = {{1, 0}, {5, 0}, {20, 0}};
    EXPECT_FALSE(fitCeleration(zeros));
}

TEST(Celeration, FitDaysTakeTheLastDaysOnly) {
    // Flat for two weeks, then doubling each week for two weeks.
    std::vector<RatePoint> points = series(10, 1, 14, 0);
    for (RatePoint p : series(10, 2, 15, 14)) {
        p.rate = 10 * std::pow(2.0, (p.day - 14) / 7.0);
        points.push_back(p);
    }
    auto all = fitCeleration(points);
    // The points end on day 28, so the last 14 days are 15 to 28, all within the doubling. The fit
    // over all days mixes in the flat weeks and comes out lower.
    auto last = fitCeleration(points, 14);
    ASSERT_TRUE(all && last);
    EXPECT_LT(all->weeklyFactor(), 1.9);
    EXPECT_NEAR(last->weeklyFactor(), 2.0, 1e-9);
    EXPECT_EQ(last->firstDay, 15);
    EXPECT_FALSE(fitCeleration(points, 6));  // under seven days
}
