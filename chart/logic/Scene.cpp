#include "chart/logic/Scene.h"

#include <algorithm>
#include <cmath>

#include "chart/logic/Calendar.h"
#include "files/NumberForms.h"

namespace chart {
namespace {

// Layout in pixels.
constexpr int kWidth = 1280, kHeight = 820;
constexpr double kLeft = 110, kTop = 110;
constexpr double kDayWidth = 7;
constexpr double kDecade = 100;
constexpr double kRight = kLeft + kChartDays * kDayWidth;
constexpr double kBottom = kTop + 6 * kDecade;
constexpr double kLegend = kRight + 22;

constexpr Color kInk{0, 0, 0};
constexpr Color kGridLight{214, 226, 240};
constexpr Color kGridFive{160, 186, 214};
constexpr Color kGridStrong{90, 125, 170};
constexpr Color kRightColor{0, 0, 0};
constexpr Color kWrongColor{200, 30, 30};
constexpr Color kFloorColor{70, 70, 70};
constexpr Color kRightLine{20, 90, 200};
constexpr Color kWrongLine{220, 100, 0};
constexpr Color kAimColor{0, 140, 70};

double xOf(double dayOnChart) { return kLeft + dayOnChart * kDayWidth; }

double yOf(double rate) {
    rate = std::clamp(rate, kLowestRate, kHighestRate);
    return kTop + (std::log10(kHighestRate) - std::log10(rate)) * kDecade;
}

Shape line(double x1, double y1, double x2, double y2, Color c, double width, bool dashed = false) {
    Shape s;
    s.kind = Shape::Kind::Line;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    s.color = c;
    s.width = width;
    s.dashed = dashed;
    return s;
}

Shape text(double x, double y, std::string t, double size, Shape::Anchor anchor = Shape::Anchor::Start, Color c = kInk,
           bool bold = false) {
    Shape s;
    s.kind = Shape::Kind::Text;
    s.x1 = x, s.y1 = y;
    s.text = std::move(t);
    s.size = size;
    s.anchor = anchor;
    s.color = c;
    s.bold = bold;
    return s;
}

Shape mark(Shape::Kind kind, double x, double y, double size, Color c, double width) {
    Shape s;
    s.kind = kind;
    s.x1 = x, s.y1 = y;
    s.size = size;
    s.color = c;
    s.width = width;
    return s;
}

// A rate of zero has no place on the scale: it goes just below the run's record floor.
double yOfRate(double rate, double floor) {
    if (rate > 0) return yOf(rate);
    return std::min(yOf(floor) + 10, kBottom);
}

void drawGrid(Scene& scene, int startDay) {
    for (const RateTick& t : rateTicks()) {
        Color c = t.weight == 2 ? kGridStrong : t.weight == 1 ? kGridFive : kGridLight;
        scene.shapes.push_back(line(kLeft, yOf(t.value), kRight, yOf(t.value), c, t.weight == 2 ? 1.2 : 1));
        if (!t.label.empty())
            scene.shapes.push_back(text(kLeft - 8, yOf(t.value) + 4, t.label, t.weight == 2 ? 13 : 11,
                                        Shape::Anchor::End, kInk, t.weight == 2));
    }
    for (int d = 0; d <= kChartDays; ++d) {
        bool sunday = weekdayOf(startDay + d) == 0;
        scene.shapes.push_back(line(xOf(d), kTop, xOf(d), kBottom, sunday ? kGridFive : kGridLight, sunday ? 1.2 : 1));
        if (sunday) scene.shapes.push_back(line(xOf(d), kTop - 6, xOf(d), kTop, kInk, 1.2));
        if (d % 14 == 0) {
            scene.shapes.push_back(line(xOf(d), kBottom, xOf(d), kBottom + 6, kInk, 1.2));
            scene.shapes.push_back(text(xOf(d), kBottom + 21, std::to_string(d), 12, Shape::Anchor::Middle));
        }
        if (d % 28 == 0 && d < kChartDays)
            scene.shapes.push_back(text(xOf(d), kTop - 11, shortDate(startDay + d), 11, Shape::Anchor::Middle));
    }
    scene.shapes.push_back(line(kLeft, kTop, kRight, kTop, kInk, 1.5));
    scene.shapes.push_back(line(kLeft, kBottom, kRight, kBottom, kInk, 1.5));
    scene.shapes.push_back(line(kLeft, kTop, kLeft, kBottom, kInk, 1.5));
    scene.shapes.push_back(line(kRight, kTop, kRight, kBottom, kInk, 1.5));
    Shape axis = text(42, (kTop + kBottom) / 2, "COUNT PER MINUTE", 13, Shape::Anchor::Middle, kInk, true);
    axis.vertical = true;
    scene.shapes.push_back(axis);
    scene.shapes.push_back(
        text((kLeft + kRight) / 2, kBottom + 44, "SUCCESSIVE CALENDAR DAYS", 13, Shape::Anchor::Middle, kInk, true));
    scene.shapes.push_back(text(kLeft, kTop - 30, "Sunday lines marked at the top; dates are of Sundays", 11));
}

void drawCeleration(Scene& scene, const Celeration& c, int startDay, Color color, const std::string& label) {
    double from = std::max(c.firstDay, startDay), to = std::min(c.lastDay, startDay + kChartDays);
    if (from > to) return;
    double y1 = yOf(c.rateOn(from)), y2 = yOf(c.rateOn(to));
    scene.shapes.push_back(line(xOf(from - startDay), y1, xOf(to - startDay), y2, color, 2.5));
    scene.shapes.push_back(text(xOf(to - startDay) + 6, y2 - 6, label, 12, Shape::Anchor::Start, color, true));
}

}  // namespace

std::vector<RateTick> rateTicks() {
    static const char* const ones[] = {".001", ".01", ".1", "1", "10", "100", "1000"};
    static const char* const fives[] = {".005", ".05", ".5", "5", "50", "500"};
    std::vector<RateTick> ticks;
    for (int decade = 0; decade < 6; ++decade) {
        double base = std::pow(10.0, decade - 3);
        for (int k = 1; k <= 9; ++k) {
            std::string label = k == 1 ? ones[decade] : k == 5 ? fives[decade] : "";
            ticks.push_back({base * k, label, k == 1 ? 2 : k == 5 ? 1 : 0});
        }
    }
    ticks.push_back({kHighestRate, ones[6], 2});
    return ticks;
}

int chartStartDay(const std::vector<DayPoint>& points) {
    if (points.empty()) return 0;
    int start = sundayOnOrBefore(points.front().day);
    int last = points.back().day;
    if (last - start > kChartDays - 1) start = sundayOnOrBefore(last) - (kChartDays / 7 - 1) * 7;
    return start;
}

ChartFacts chartFacts(const ChartInput& input) {
    ChartFacts facts;
    facts.startDay = chartStartDay(input.points);
    std::vector<RatePoint> right, wrong;
    for (const DayPoint& p : input.points) {
        if (p.day < facts.startDay) {
            ++facts.daysBefore;
            continue;
        }
        right.push_back({p.day, p.run.rightPerMinute});
        wrong.push_back({p.day, p.run.wrongPerMinute});
    }
    facts.right = fitCeleration(right, input.fitDays);
    facts.wrong = fitCeleration(wrong, input.fitDays);
    auto label = [](const std::optional<Celeration>& c, const std::vector<RatePoint>& points) -> std::string {
        if (c) return celerationLabel(c->weeklyFactor());
        bool anyAboveZero = std::any_of(points.begin(), points.end(), [](const RatePoint& p) { return p.rate > 0; });
        return anyAboveZero ? "none (under 7 days)" : "none (all zero)";
    };
    facts.rightLabel = label(facts.right, right);
    facts.wrongLabel = label(facts.wrong, wrong);
    return facts;
}

Scene buildScene(const ChartInput& input) {
    Scene scene;
    scene.width = kWidth;
    scene.height = kHeight;
    ChartFacts facts = chartFacts(input);

    std::string title = "Module: " + input.module + "     Unit: " + input.unit;
    if (!input.user.empty()) title += "     Learner: " + input.user;
    scene.shapes.push_back(text(kLeft, 34, title, 17, Shape::Anchor::Start, kInk, true));
    scene.shapes.push_back(text(kLeft, 56, "Daily chart: one point per day, the best run of that day", 12));
    drawGrid(scene, facts.startDay);

    if (input.aim && *input.aim > 0) {
        double y = yOf(*input.aim);
        scene.shapes.push_back(line(kLeft, y, kRight, y, kAimColor, 1.5, true));
        scene.shapes.push_back(
            text(kLeft + 4, y - 4, "Aim " + logNumber(*input.aim), 11, Shape::Anchor::Start, kAimColor, true));
    }
    // Under the marks, so that every mark stays visible.
    if (facts.right) drawCeleration(scene, *facts.right, facts.startDay, kRightLine, facts.rightLabel);
    if (facts.wrong) drawCeleration(scene, *facts.wrong, facts.startDay, kWrongLine, facts.wrongLabel);
    for (const DayPoint& p : input.points) {
        if (p.day < facts.startDay || p.day > facts.startDay + kChartDays) continue;
        double x = xOf(p.day - facts.startDay);
        double floor = 1.0 / p.run.minutes;
        scene.shapes.push_back(line(x - 3, yOf(floor), x + 3, yOf(floor), kFloorColor, 2));
        scene.shapes.push_back(
            mark(Shape::Kind::Cross, x, yOfRate(p.run.wrongPerMinute, floor), 3.5, kWrongColor, 1.6));
        scene.shapes.push_back(mark(Shape::Kind::Dot, x, yOfRate(p.run.rightPerMinute, floor), 3.2, kRightColor, 1));
    }

    // Legend: one row below the other.
    double y = kTop;
    auto row = [&](double height) {
        y += height;
        return y;
    };
    row(10);
    scene.shapes.push_back(mark(Shape::Kind::Dot, kLegend + 6, y - 4, 3.2, kRightColor, 1));
    scene.shapes.push_back(text(kLegend + 18, y, "Right per minute", 12));
    row(22);
    scene.shapes.push_back(mark(Shape::Kind::Cross, kLegend + 6, y - 4, 3.5, kWrongColor, 1.6));
    scene.shapes.push_back(text(kLegend + 18, y, "Wrong per minute", 12));
    row(22);
    scene.shapes.push_back(line(kLegend + 1, y - 4, kLegend + 11, y - 4, kFloorColor, 2));
    scene.shapes.push_back(text(kLegend + 18, y, "Record floor", 12));
    if (input.aim && *input.aim > 0) {
        row(22);
        scene.shapes.push_back(line(kLegend, y - 4, kLegend + 12, y - 4, kAimColor, 1.5, true));
        scene.shapes.push_back(text(kLegend + 18, y, "Aim", 12));
    }
    scene.shapes.push_back(text(kLegend, row(40), "Celeration", 13, Shape::Anchor::Start, kInk, true));
    std::string span = input.fitDays > 0 ? "last " + std::to_string(input.fitDays) + " days" : "all days shown";
    scene.shapes.push_back(text(kLegend, row(17), "(" + span + ")", 11));
    scene.shapes.push_back(text(kLegend, row(22), "Right:", 12, Shape::Anchor::Start, kRightLine, true));
    scene.shapes.push_back(text(kLegend, row(17), facts.rightLabel, 12, Shape::Anchor::Start, kRightLine));
    scene.shapes.push_back(text(kLegend, row(22), "Wrong:", 12, Shape::Anchor::Start, kWrongLine, true));
    scene.shapes.push_back(text(kLegend, row(17), facts.wrongLabel, 12, Shape::Anchor::Start, kWrongLine));
    scene.shapes.push_back(text(kLegend, row(40), std::to_string(input.points.size()) + " days charted", 11));

    std::string status = input.status;
    if (facts.daysBefore)
        status +=
            (status.empty() ? "" : "   ") + std::to_string(facts.daysBefore) + " earlier days are before the chart";
    scene.shapes.push_back(text(kLeft, kHeight - 16, status, 11));
    return scene;
}

}  // namespace chart
