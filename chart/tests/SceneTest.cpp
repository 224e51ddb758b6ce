#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SampleLog.h"
#include "chart/logic/Calendar.h"
#include "chart/logic/Scene.h"

using namespace chart;

namespace {
DayPoint point(int day, double right, double wrong, double minutes = 1) {
    return chart::testing::dayPoint(day, right, wrong, minutes);
}
std::vector<std::string> texts(const Scene& s) {
    std::vector<std::string> out;
    for (const Shape& shape : s.shapes)
        if (shape.kind == Shape::Kind::Text) out.push_back(shape.text);
    return out;
}
bool hasText(const Scene& s, const std::string& t) {
    auto all = texts(s);
    return std::find(all.begin(), all.end(), t) != all.end();
}
std::vector<const Shape*> of(const Scene& s, Shape::Kind kind) {
    std::vector<const Shape*> out;
    for (const Shape& shape : s.shapes)
        if (shape.kind == kind) out.push_back(&shape);
    return out;
}
}  // namespace

TEST(Scale, RateTicksAreThoseOfThePaperChart) {
    std::vector<RateTick> ticks = rateTicks();
    ASSERT_EQ(ticks.size(), 55u);
    std::vector<std::string> labels;
    for (const RateTick& t : ticks)
        if (!t.label.empty()) labels.push_back(t.label);
    EXPECT_EQ(labels, (std::vector<std::string>{".001", ".005", ".01", ".05", ".1", ".5", "1", "5", "10", "50", "100",
                                                "500", "1000"}));
    EXPECT_DOUBLE_EQ(ticks.front().value, 0.001);
    EXPECT_DOUBLE_EQ(ticks.back().value, 1000);
    EXPECT_EQ(ticks[9].weight, 2);   // .01
    EXPECT_EQ(ticks[13].weight, 1);  // .05
    EXPECT_EQ(ticks[14].weight, 0);  // .06
}

TEST(Scale, ChartStartsOnASundayAndKeepsTheLastDay) {
    const int friday = dayNumber(2026, 10, 9);
    EXPECT_EQ(chartStartDay({point(friday, 1, 1)}), dayNumber(2026, 10, 4));
    // 200 days of points: the chart shows the last 20 weeks.
    std::vector<DayPoint> points;
    for (int d = 0; d < 200; ++d) points.push_back(point(friday + d, 10, 1));
    int start = chartStartDay(points);
    EXPECT_EQ(weekdayOf(start), 0);
    EXPECT_LE(points.back().day - start, kChartDays - 1);
    EXPECT_GT(points.back().day - start, kChartDays - 8);
    ChartInput input;
    input.points = points;
    ChartFacts facts = chartFacts(input);
    EXPECT_EQ(facts.daysBefore, static_cast<std::size_t>(std::count_if(
                                    points.begin(), points.end(), [&](const DayPoint& p) { return p.day < start; })));
    EXPECT_GT(facts.daysBefore, 0u);
    Scene scene = buildScene(input);
    EXPECT_EQ(of(scene, Shape::Kind::Dot).size(), 1 + points.size() - facts.daysBefore);  // legend dot too
}

TEST(Scene, MarksAndTexts) {
    ChartInput input;
    input.module = "Grammar";
    input.unit = "Commas";
    input.user = "Ann";
    input.aim = 40;
    input.status = "record.txt: 2 runs in 2 lines";
    const int sunday = dayNumber(2026, 10, 4);
    input.points = {point(sunday + 1, 10, 0, 2), point(sunday + 9, 20, 2, 0.5)};
    Scene s = buildScene(input);
    EXPECT_TRUE(hasText(s, "Module: Grammar     Unit: Commas     Learner: Ann"));
    EXPECT_TRUE(hasText(s, "Aim 40"));
    EXPECT_TRUE(hasText(s, "x1.8 per week"));        // 10 to 20 in eight days
    EXPECT_TRUE(hasText(s, "none (under 7 days)"));  // one day with errors only
    EXPECT_TRUE(hasText(s, "record.txt: 2 runs in 2 lines"));
    EXPECT_TRUE(hasText(s, "Oct 4, 2026"));
    EXPECT_TRUE(hasText(s, "140"));
    EXPECT_TRUE(hasText(s, "COUNT PER MINUTE"));

    auto dots = of(s, Shape::Kind::Dot);
    auto crosses = of(s, Shape::Kind::Cross);
    ASSERT_EQ(dots.size(), 3u);
    ASSERT_EQ(crosses.size(), 3u);
    // Higher rates stand higher; a day further on stands further right; 7 pixels a day.
    EXPECT_LT(dots[1]->y1, crosses[1]->y1);
    EXPECT_DOUBLE_EQ(dots[1]->x1 - dots[0]->x1, 8 * 7);
    // A decade is 100 pixels: 10 and 20 lie log10(2) decades apart.
    EXPECT_NEAR(dots[0]->y1 - dots[1]->y1, 30.103, 0.01);
    // Zero errors sit just below the record floor of 1/2 a minute.
    double floorY = 0;
    for (const Shape& shape : s.shapes)
        if (shape.kind == Shape::Kind::Line && shape.y1 == shape.y2 && shape.x2 - shape.x1 == 12 &&
            shape.x1 + 6 == dots[0]->x1)
            floorY = shape.y1;
    ASSERT_GT(floorY, 0);
    EXPECT_DOUBLE_EQ(crosses[0]->y1, floorY + 10);
    // The aim line is dashed.
    EXPECT_TRUE(std::any_of(s.shapes.begin(), s.shapes.end(), [](const Shape& sh) { return sh.dashed; }));
    input.aim = 0;  // a unit without an aim number
    Scene noAim = buildScene(input);
    EXPECT_FALSE(hasText(noAim, "Aim 40"));
    EXPECT_FALSE(hasText(noAim, "Aim"));
}

TEST(Scene, RatesOutsideTheScaleStayOnTheChart) {
    ChartInput input;
    const int day = dayNumber(2026, 10, 5);
    input.points = {point(day, 5000, 0.0001, 5000)};
    Scene s = buildScene(input);
    auto dots = of(s, Shape::Kind::Dot);
    auto crosses = of(s, Shape::Kind::Cross);
    EXPECT_DOUBLE_EQ(dots[0]->y1, 110);     // top edge
    EXPECT_DOUBLE_EQ(crosses[0]->y1, 710);  // bottom edge
}

namespace {
// Two weeks of baseline and two of "Timed practice" from day 15, the aim 40 by day 40, and the
// last three days below the line of progress.
ChartInput decisionInput() {
    const int sunday = dayNumber(2026, 11, 1);
    ChartInput input;
    input.module = "Reading";
    input.unit = "Sight-words";
    for (int d = 1; d <= 12; ++d) input.points.push_back(point(sunday + d, 20 + d, 4));  // above the line
    const double rights[] = {14, 16, 17, 18, 20, 21, 22, 23, 19, 19, 19};
    for (int i = 0; i < 11; ++i) input.points.push_back(point(sunday + 15 + i, rights[i], 3));
    input.phases = {{sunday + 15, "Timed practice"}};
    input.aimNote = AimMark{40, sunday + 40};
    return input;
}
const Shape* findText(const Scene& s, const std::string& t) {
    for (const Shape& shape : s.shapes)
        if (shape.kind == Shape::Kind::Text && shape.text == t) return &shape;
    return nullptr;
}
}  // namespace

TEST(Scene, PhaseLineAimStarFlagAndLegend) {
    ChartInput input = decisionInput();
    Scene s = buildScene(input);
    ASSERT_EQ(s.plot.startDay, dayNumber(2026, 11, 1));
    const double left = s.plot.left, top = s.plot.top, bottom = s.plot.bottom;
    auto x = [&](int dayOnChart) { return left + dayOnChart * s.plot.dayWidth; };

    // The phase line stands half a day before its date, across the whole plot, labelled at the top.
    auto phase = std::find_if(s.shapes.begin(), s.shapes.end(), [&](const Shape& sh) {
        return sh.kind == Shape::Kind::Line && sh.x1 == sh.x2 && sh.x1 == x(15) - 3.5;
    });
    ASSERT_NE(phase, s.shapes.end());
    EXPECT_EQ(phase->y1, top);
    EXPECT_EQ(phase->y2, bottom);
    const Shape* label = findText(s, "Timed practice");
    ASSERT_TRUE(label);
    EXPECT_GT(label->x1, phase->x1);
    EXPECT_LT(label->y1, top + 50);

    // The aim star at (Dec 11, 40), with the line of progress of the current phase ending in it.
    auto stars = of(s, Shape::Kind::Star);
    ASSERT_EQ(stars.size(), 2u);  // the chart's and the legend's
    EXPECT_DOUBLE_EQ(stars[0]->x1, x(40));
    EXPECT_NEAR(stars[0]->y1, top + (3 - std::log10(40.0)) * s.plot.decade, 1e-9);
    EXPECT_TRUE(findText(s, "Aim 40"));
    EXPECT_TRUE(std::any_of(s.shapes.begin(), s.shapes.end(), [&](const Shape& sh) {
        return sh.kind == Shape::Kind::Line && sh.x1 == x(15) && sh.x2 == stars[0]->x1 && sh.y2 == stars[0]->y1;
    }));

    // One flag, on the third day below, standing above that day's dot.
    ChartFacts facts = chartFacts(input);
    ASSERT_EQ(facts.flaggedDays, std::vector<int>{dayNumber(2026, 11, 1) + 25});
    auto flags = of(s, Shape::Kind::Flag);
    ASSERT_EQ(flags.size(), 2u);  // the chart's and the legend's
    EXPECT_DOUBLE_EQ(flags[0]->x1, x(25));
    auto dots = of(s, Shape::Kind::Dot);
    auto dot = std::find_if(dots.begin(), dots.end(), [&](const Shape* d) { return d->x1 == x(25); });
    ASSERT_NE(dot, dots.end());
    EXPECT_LT(flags[0]->y1, (*dot)->y1);
    EXPECT_LT(flags[0]->y2, flags[0]->y1);

    // The legend: both phases with their celerations, the decision, the counts.
    EXPECT_TRUE(findText(s, "Before Nov 16"));
    EXPECT_TRUE(findText(s, "Nov 16: Timed practice"));
    const std::vector<std::string> all = texts(s);
    EXPECT_EQ(std::count(all.begin(), all.end(), std::string("Right:")), 2);
    EXPECT_TRUE(findText(s, facts.phases[0].rightLabel));
    EXPECT_TRUE(findText(s, facts.phases[1].rightLabel));
    EXPECT_TRUE(findText(s, "Decision due since Nov 26:"));
    EXPECT_TRUE(findText(s, "3 days below the aim line"));
    EXPECT_TRUE(findText(s, "Aim by Dec 11"));
    EXPECT_TRUE(findText(s, "Decision flag"));
    EXPECT_TRUE(findText(s, "23 days charted"));
    EXPECT_FALSE(findText(s, "Aim met"));
}

TEST(Scene, DaysChartedAndAimMetInTheLegend) {
    const int day = dayNumber(2026, 10, 5);
    ChartInput one;
    one.points = {point(day, 10, 1)};
    EXPECT_TRUE(hasText(buildScene(one), "1 day charted"));
    ChartInput met;
    met.aim = 12;
    for (int d = 0; d < 4; ++d) met.points.push_back(point(day + d, 12 + d, 1));
    Scene s = buildScene(met);
    EXPECT_TRUE(hasText(s, "4 days charted"));
    EXPECT_TRUE(hasText(s, "Aim met"));
    EXPECT_TRUE(hasText(s, "on Oct 7"));
}

TEST(Scene, RightWrongAndFloorStayApartWhenTheyFallTogether) {
    // One wrong in one minute and one right: dot, cross and floor dash on one spot.
    ChartInput input;
    input.points = {point(dayNumber(2026, 10, 5), 1, 1, 1)};
    Scene s = buildScene(input);
    const Shape *dot = nullptr, *cross = nullptr, *dash = nullptr;
    std::size_t dotAt = 0, crossAt = 0;
    for (std::size_t i = 0; i < s.shapes.size(); ++i) {
        const Shape& sh = s.shapes[i];
        if (sh.kind == Shape::Kind::Dot && !dot) dot = &sh, dotAt = i;
        if (sh.kind == Shape::Kind::Cross && !cross) cross = &sh, crossAt = i;
    }
    ASSERT_TRUE(dot && cross);
    for (const Shape& sh : s.shapes)
        if (sh.kind == Shape::Kind::Line && sh.y1 == sh.y2 && sh.y1 == dot->y1 && (sh.x1 + sh.x2) / 2 == dot->x1)
            dash = &sh;
    ASSERT_TRUE(dash);
    EXPECT_EQ(cross->x1, dot->x1);
    EXPECT_EQ(cross->y1, dot->y1);
    EXPECT_GT(crossAt, dotAt);                          // the cross is drawn over the dot
    EXPECT_GT(cross->size, dot->size);                  // and reaches past it
    EXPECT_GT((dash->x2 - dash->x1) / 2, cross->size);  // the dash past both
}

TEST(Scene, PointsOfThePictureGiveDayAndRate) {
    ChartInput input = decisionInput();
    Scene s = buildScene(input);
    auto at = chartPointAt(s, s.plot.left + 15 * s.plot.dayWidth + 2, s.plot.top + 2 * s.plot.decade);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->day, s.plot.startDay + 15);
    EXPECT_NEAR(at->rate, 10, 1e-9);
    EXPECT_FALSE(chartPointAt(s, s.plot.left, s.plot.top - 5));       // above the plot
    EXPECT_FALSE(chartPointAt(s, s.plot.right + 40, s.plot.bottom));  // in the legend
}
