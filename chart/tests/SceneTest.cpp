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

namespace {
bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The lines of the paper (grid, frame, ticks) and the phase change lines, as against the lines of
// the data. A label may stand over a phase change line where its phase is too narrow for it.
bool isPaper(const Shape& s) {
    for (Color c : {Color{214, 226, 240}, Color{160, 186, 214}, Color{90, 125, 170}, Color{0, 0, 0}, Color{50, 50, 50}})
        if (sameColor(s.color, c)) return true;
    return false;
}

bool insidePlot(const Scene& s, double x, double y) {
    return x >= s.plot.left && x <= s.plot.right && y >= s.plot.top && y <= s.plot.bottom;
}

bool inBox(const Box& b, double x, double y, double reach) {
    return x >= b.left - reach && x <= b.right + reach && y >= b.top - reach && y <= b.bottom + reach;
}

// Whether a mark or line of the data covers any of the box; lines are walked in half pixels.
bool meets(const Shape& s, const Box& b) {
    switch (s.kind) {
        case Shape::Kind::Line: {
            double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
            int steps = std::max(1, static_cast<int>(length * 2));
            for (int k = 0; k <= steps; ++k) {
                double t = static_cast<double>(k) / steps;
                if (inBox(b, s.x1 + t * (s.x2 - s.x1), s.y1 + t * (s.y2 - s.y1), s.width / 2)) return true;
            }
            return false;
        }
        case Shape::Kind::Dot:
        case Shape::Kind::Star:
            return inBox(b, std::clamp(s.x1, b.left, b.right), std::clamp(s.y1, b.top, b.bottom), 0) &&
                   std::hypot(std::clamp(s.x1, b.left, b.right) - s.x1, std::clamp(s.y1, b.top, b.bottom) - s.y1) <=
                       s.size;
        case Shape::Kind::Cross:
            return inBox(b, s.x1, s.y1, s.size + s.width / 2);
        case Shape::Kind::Flag:
            // Pole and pennant within the rectangle from the foot to the top, the pennant's length wide.
            for (int j = 0; j <= static_cast<int>(2 * std::abs(s.y2 - s.y1)); ++j)
                for (int i = 0; i <= static_cast<int>(2 * s.size); ++i)
                    if (inBox(b, s.x1 + i / 2.0, std::min(s.y1, s.y2) + j / 2.0, 0)) return true;
            return false;
        case Shape::Kind::Text:
            return false;
    }
    return false;
}

// Every celeration label on the plot (a phase's "x1.5 per week" or why there is none), and
// whether any mark, line of the data or other text of the plot lies under it.
void expectLabelsClear(const ChartInput& input, const std::string& what) {
    SCOPED_TRACE(what);
    Scene s = buildScene(input);
    ChartFacts facts = chartFacts(input);
    std::vector<std::string> labels;
    for (const PhaseFacts& p : facts.phases) {
        if (p.right) labels.push_back(p.rightLabel);
        if (p.wrong) labels.push_back(p.wrongLabel);
    }
    std::vector<Box> placed;
    for (const Shape& label : s.shapes) {
        if (label.kind != Shape::Kind::Text || label.x1 > s.plot.right) continue;
        if (std::find(labels.begin(), labels.end(), label.text) == labels.end()) continue;
        const Box box = textBox(label);
        EXPECT_TRUE(insidePlot(s, box.left, box.top) && insidePlot(s, box.right, box.bottom)) << label.text;
        for (const Box& other : placed)
            EXPECT_FALSE(box.left < other.right && other.left < box.right && box.top < other.bottom &&
                         other.top < box.bottom)
                << label.text << " over another label";
        placed.push_back(box);
        for (const Shape& mark : s.shapes) {
            if (&mark == &label || !insidePlot(s, mark.x1, mark.y1)) continue;
            if (mark.kind == Shape::Kind::Line && isPaper(mark)) continue;
            if (mark.kind == Shape::Kind::Text) {
                const Box t = textBox(mark);
                if (&mark < &label && t.left < box.right && box.left < t.right && t.top < box.bottom &&
                    box.top < t.bottom)
                    ADD_FAILURE() << label.text << " over the text " << mark.text;
                continue;
            }
            EXPECT_FALSE(meets(mark, box)) << label.text << " at " << box.left << "," << box.top << " over a "
                                           << static_cast<int>(mark.kind) << " at " << mark.x1 << "," << mark.y1;
        }
    }
    EXPECT_EQ(placed.size(), labels.size());
}
}  // namespace

TEST(Scene, CelerationLabelsStayClearOfTheData) {
    // The decision fixture: the current label used to sit on the line of progress.
    expectLabelsClear(decisionInput(), "two phases, an aim star, flags");
    const int sunday = dayNumber(2026, 11, 1);
    {
        // Right and wrong lines that cross, dense days up to the chart's last day.
        ChartInput input;
        for (int d = 0; d < 140; ++d)
            input.points.push_back(point(sunday + d, 2 * std::pow(1.2, d / 7.0), 40 / std::pow(1.2, d / 7.0)));
        expectLabelsClear(input, "crossing lines to the chart's end");
    }
    {
        // Five phases close together, each with an aim line of progress, and an aim without a
        // date too.
        ChartInput input = decisionInput();
        input.aimNote.reset();
        input.aim = 25;
        input.phases = {{sunday + 5, "A"}, {sunday + 10, "B"}, {sunday + 15, "C"}, {sunday + 20, "D"}};
        expectLabelsClear(input, "phases a week apart, the aim line across");
    }
    {
        // Phases a week long, too narrow for their labels; flat wrong answers on one line.
        ChartInput input;
        for (int d = 1; d <= 30; ++d) input.points.push_back(point(sunday + d, 10 + d, 3));
        input.phases = {{sunday + 9, "Error correction"}, {sunday + 16, "Timed practice"}};
        expectLabelsClear(input, "narrow phases");
    }
    {
        // Right and wrong at nearly the same rate, many runs of a day's spread.
        ChartInput input;
        for (int d = 0; d < 30; ++d) input.points.push_back(point(sunday + d, 8 + d % 3, 7 + (d + 1) % 3));
        input.aimNote = AimMark{20, sunday + 45};
        expectLabelsClear(input, "right and wrong together");
    }
}

namespace {
// The legend's texts, in order, joined by spaces: a text wrapped onto lines reads whole again.
std::string legendText(const Scene& s) {
    std::string all;
    for (const Shape& shape : s.shapes)
        if (shape.kind == Shape::Kind::Text && shape.x1 > s.plot.right + 10)
            all += (all.empty() ? "" : " ") + shape.text;
    return all;
}
}  // namespace

TEST(Scene, TheLegendShowsPhaseLabelsWholeInsideThePicture) {
    const int sunday = dayNumber(2026, 11, 1);
    ChartInput input = decisionInput();
    input.phases = {{sunday + 8, "Error correction and timed practice"},
                    {sunday + 15, "Flash cards with the words the learner missed yesterday"},
                    {sunday + 20,
                     "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 \xD1\x81 \xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xBE"
                     "\xD1\x87\xD0\xBA\xD0\xB0\xD0\xBC\xD0\xB8 \xD0\xB8 \xD1\x82\xD0\xB0\xD0\xB9\xD0\xBC"
                     "\xD0\xB5\xD1\x80\xD0\xBE\xD0\xBC"},  // "Игра с карточками и таймером"
                    {sunday + 23, "Supercalifragilisticexpialidociousnessless"}};
    Scene s = buildScene(input);
    const std::string legend = legendText(s);
    for (const char* title :
         {"Nov 9: Error correction and timed practice",
          "Nov 16: Flash cards with the words the learner missed yesterday",
          "Nov 21: \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 \xD1\x81 \xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xBE"
          "\xD1\x87\xD0\xBA\xD0\xB0\xD0\xBC\xD0\xB8 \xD0\xB8 \xD1\x82\xD0\xB0\xD0\xB9\xD0\xBC"
          "\xD0\xB5\xD1\x80\xD0\xBE\xD0\xBC"})
        EXPECT_NE(legend.find(title), std::string::npos) << title << " in: " << legend;
    // A word too long for a line is broken, not cut.
    EXPECT_EQ(legend.find("..."), std::string::npos) << legend;
    std::string joined;
    for (char c : legend)
        if (c != ' ') joined += c;
    EXPECT_NE(joined.find("Nov24:Supercalifragilisticexpialidociousnessless"), std::string::npos) << legend;
    // Every text of the legend inside the picture and above the status line.
    for (const Shape& shape : s.shapes) {
        if (shape.kind != Shape::Kind::Text || shape.x1 <= s.plot.right + 10) continue;
        const Box box = textBox(shape);
        EXPECT_LE(box.right, s.width) << shape.text;
        EXPECT_LT(box.bottom, s.height - 16 - 11) << shape.text;
    }
}

TEST(Scene, ALegendOfManyLongPhasesShowsTheLastOnesThatFit) {
    const int sunday = dayNumber(2026, 11, 1);
    ChartInput input = decisionInput();
    input.phases.clear();
    for (int k = 0; k < 7; ++k)
        input.phases.push_back({sunday + 2 + 3 * k, "Practice of the kind number " + std::to_string(k + 1) +
                                                        " with a name of three lines in the legend"});
    Scene s = buildScene(input);
    const std::string legend = legendText(s);
    // The current phase always, whole; the earliest ones counted instead.
    EXPECT_NE(legend.find("Nov 21: Practice of the kind number 7 with a name of three lines in the legend"),
              std::string::npos)
        << legend;
    EXPECT_EQ(legend.find("number 1 "), std::string::npos) << legend;
    EXPECT_NE(legend.find("earlier phases)"), std::string::npos) << legend;
    for (const Shape& shape : s.shapes) {
        if (shape.kind == Shape::Kind::Text && shape.x1 > s.plot.right + 10) {
            EXPECT_LT(textBox(shape).bottom, s.height - 16 - 11) << shape.text;
        }
    }
}

TEST(Scene, CountsOfOneAreSingular) {
    const int sunday = dayNumber(2026, 11, 1);
    // One day before the chart's 20 weeks.
    ChartInput input;
    input.points = {point(sunday - 60, 5, 1)};
    for (int d = 1; d <= 100; ++d) input.points.push_back(point(sunday + d, 10, 1));
    ASSERT_EQ(chartFacts(input).daysBefore, 1u);
    EXPECT_TRUE(hasText(buildScene(input), "1 earlier day is before the chart"));
    input.points.insert(input.points.begin(), point(sunday - 70, 5, 1));
    EXPECT_TRUE(hasText(buildScene(input), "2 earlier days are before the chart"));
    // Six phases: the legend holds five, and says so of the one left out.
    ChartInput phases = decisionInput();
    phases.phases.clear();
    for (int k = 0; k < 6; ++k) phases.phases.push_back({sunday + 2 + 3 * k, "P" + std::to_string(k)});
    EXPECT_EQ(legendText(buildScene(phases)).find("(1 earlier phases)"), std::string::npos);
    EXPECT_NE(legendText(buildScene(phases)).find("(2 earlier phases)"),
              std::string::npos);  // seven with the first days
}
