#include <gtest/gtest.h>

#include <algorithm>

#include "chart/logic/Calendar.h"
#include "chart/logic/Scene.h"

using namespace chart;

namespace {
DayPoint point(int day, double right, double wrong, double minutes = 1) {
    DayPoint p;
    p.day = day;
    p.run.rightPerMinute = right;
    p.run.wrongPerMinute = wrong;
    p.run.minutes = minutes;
    p.runsThatDay = 1;
    return p;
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
        if (shape.kind == Shape::Kind::Line && shape.y1 == shape.y2 && shape.x2 - shape.x1 == 6 &&
            shape.x1 + 3 == dots[0]->x1)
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
