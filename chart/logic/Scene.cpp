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
constexpr Color kPhaseColor{50, 50, 50};
constexpr Color kFlagColor{150, 40, 180};

// The record floor's dash reaches past the dot and the cross, so that all three stay apart
// where they fall together.
constexpr double kFloorHalfWidth = 6;
constexpr double kDotRadius = 3.2;
constexpr double kCrossHalfWidth = 3.5;
constexpr double kStarRadius = 8;
constexpr std::size_t kPhasesInLegend = 5;
constexpr std::size_t kLegendTextBytes = 26;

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

Shape star(double x, double y, double radius, Color c) {
    Shape s = mark(Shape::Kind::Star, x, y, radius, c, 1);
    return s;
}

Shape flag(double x, double footY, double topY, Color c) {
    Shape s = mark(Shape::Kind::Flag, x, footY, 9, c, 1.5);
    s.x2 = x;
    s.y2 = topY;
    return s;
}

// A text cut to what the legend's width holds. The cut never falls inside a UTF-8 sequence.
std::string fitted(const std::string& t, std::size_t bytes = kLegendTextBytes) {
    if (t.size() <= bytes) return t;
    std::size_t cut = bytes - 1;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    return t.substr(0, cut) + "...";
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

// The celeration line over the days it was fitted to, cut to the chart, with its label at its
// end: after it for the current phase; for an earlier one, above or below its end (so that the
// labels of right and wrong keep apart) and inside the phase.
void drawCeleration(Scene& scene, const Celeration& c, int startDay, Color color, const std::string& label,
                    bool current, bool above) {
    double from = std::max(c.firstDay, startDay), to = std::min(c.lastDay, startDay + kChartDays);
    if (from > to) return;
    double y1 = yOf(c.rateOn(from)), y2 = yOf(c.rateOn(to));
    scene.shapes.push_back(line(xOf(from - startDay), y1, xOf(to - startDay), y2, color, 2.5));
    if (current)
        // Clear of a flag on the last day.
        scene.shapes.push_back(text(xOf(to - startDay) + 14, y2 - 6, label, 12, Shape::Anchor::Start, color, true));
    else
        scene.shapes.push_back(
            text(xOf(to - startDay), above ? y2 - 8 : y2 + 17, label, 11, Shape::Anchor::End, color, true));
}

bool onChart(int day, int startDay) { return day >= startDay && day <= startDay + kChartDays; }

// The phase change lines, half a day before their date so that they part the days, labelled at
// the top; labels of phases close together stand on rows of their own.
void drawPhaseLines(Scene& scene, const ChartFacts& facts) {
    int row = 0;
    for (const PhaseFacts& p : facts.phases) {
        if (!p.day || !onChart(*p.day, facts.startDay)) continue;
        double x = xOf(*p.day - facts.startDay) - kDayWidth / 2;
        scene.shapes.push_back(line(x, kTop, x, kBottom, kPhaseColor, 1.8));
        scene.shapes.push_back(text(x + 4, kTop + 15 + 14 * (row++ % 3), fitted(p.label, 30), 11, Shape::Anchor::Start,
                                    kPhaseColor, true));
    }
}

// Each phase's line of progress over its days, the current one up to the aim star.
void drawAim(Scene& scene, const ChartFacts& facts) {
    if (!facts.aimDay) return;
    const int last = facts.startDay + kChartDays;
    for (const PhaseFacts& p : facts.phases) {
        if (!p.progress || p.progress->toDay <= p.progress->fromDay) continue;
        int to = std::min(p.progress->toDay, last);
        if (p.nextDay) to = std::min(to, *p.nextDay - 1);
        if (to <= p.progress->fromDay) continue;
        scene.shapes.push_back(line(xOf(p.progress->fromDay - facts.startDay), yOf(p.progress->fromRate),
                                    xOf(to - facts.startDay), yOf(p.progress->rateOn(to)), kAimColor, 1.6));
    }
    if (!onChart(*facts.aimDay, facts.startDay)) return;
    double x = xOf(*facts.aimDay - facts.startDay), y = yOf(*facts.aimRate);
    scene.shapes.push_back(star(x, y, kStarRadius, kAimColor));
    bool roomAfter = x < kRight - 60;
    scene.shapes.push_back(text(roomAfter ? x + 11 : x - 11, y + 4, "Aim " + logNumber(*facts.aimRate), 11,
                                roomAfter ? Shape::Anchor::Start : Shape::Anchor::End, kAimColor, true));
}

// A flag above the day's dot, or below it where the chart's top is too near.
void drawFlags(Scene& scene, const ChartInput& input, const ChartFacts& facts) {
    std::size_t at = 0;
    for (int day : facts.flaggedDays) {
        while (at < input.points.size() && input.points[at].day < day) ++at;
        if (at == input.points.size() || !onChart(day, facts.startDay)) continue;
        const RunRecord& run = input.points[at].run;
        double x = xOf(day - facts.startDay);
        double y = yOfRate(run.rightPerMinute, 1.0 / run.minutes);
        if (y - 26 >= kTop) scene.shapes.push_back(flag(x, y - 7, y - 26, kFlagColor));
        else scene.shapes.push_back(flag(x, y + 7, y + 26, kFlagColor));
    }
}

void drawDays(Scene& scene, const ChartInput& input, int startDay) {
    for (const DayPoint& p : input.points) {
        if (!onChart(p.day, startDay)) continue;
        double x = xOf(p.day - startDay);
        double floor = 1.0 / p.run.minutes;
        scene.shapes.push_back(line(x - kFloorHalfWidth, yOf(floor), x + kFloorHalfWidth, yOf(floor), kFloorColor, 2));
        scene.shapes.push_back(
            mark(Shape::Kind::Dot, x, yOfRate(p.run.rightPerMinute, floor), kDotRadius, kRightColor, 1));
        // Over the dot: a cross on a dot of the same rate still shows both.
        scene.shapes.push_back(
            mark(Shape::Kind::Cross, x, yOfRate(p.run.wrongPerMinute, floor), kCrossHalfWidth, kWrongColor, 1.6));
    }
}

std::string phaseTitle(const PhaseFacts& p) {
    if (!p.day) return p.nextDay ? "Before " + monthDay(*p.nextDay) : "All days";
    std::string title = monthDay(*p.day);
    if (!p.label.empty()) title += ": " + p.label;
    return fitted(title);
}

void drawLegend(Scene& scene, const ChartInput& input, const ChartFacts& facts) {
    double y = kTop;
    auto row = [&](double height) {
        y += height;
        return y;
    };
    auto key = [&](Shape symbol, const std::string& what) {
        scene.shapes.push_back(std::move(symbol));
        scene.shapes.push_back(text(kLegend + 18, y, what, 12));
    };
    row(10);
    key(mark(Shape::Kind::Dot, kLegend + 6, y - 4, kDotRadius, kRightColor, 1), "Right per minute");
    row(22);
    key(mark(Shape::Kind::Cross, kLegend + 6, y - 4, kCrossHalfWidth, kWrongColor, 1.6), "Wrong per minute");
    row(22);
    key(line(kLegend, y - 4, kLegend + 12, y - 4, kFloorColor, 2), "Record floor");
    if (facts.aimRate && !facts.aimDay) {
        row(22);
        key(line(kLegend, y - 4, kLegend + 12, y - 4, kAimColor, 1.5, true), "Aim");
    }
    if (facts.aimDay) {
        row(22);
        key(star(kLegend + 6, y - 4, 6, kAimColor), "Aim by " + monthDay(*facts.aimDay));
        row(22);
        key(line(kLegend, y - 1, kLegend + 12, y - 8, kAimColor, 1.6), "Line of progress");
    }
    bool anyPhaseLine =
        std::any_of(facts.phases.begin(), facts.phases.end(), [](const PhaseFacts& p) { return p.day; });
    if (anyPhaseLine) {
        row(22);
        key(line(kLegend + 6, y - 11, kLegend + 6, y + 2, kPhaseColor, 1.8), "Phase change");
    }
    if (!facts.flaggedDays.empty()) {
        row(22);
        key(flag(kLegend + 3, y + 2, y - 11, kFlagColor), "Decision flag");
    }

    scene.shapes.push_back(text(kLegend, row(36), "Celeration", 13, Shape::Anchor::Start, kInk, true));
    std::string span = input.fitDays > 0 ? "last " + std::to_string(input.fitDays) + " days" : "all days shown";
    if (facts.phases.size() > 1) span += ", per phase";
    scene.shapes.push_back(text(kLegend, row(17), "(" + span + ")", 11));
    std::size_t first = facts.phases.size() > kPhasesInLegend ? facts.phases.size() - kPhasesInLegend : 0;
    if (first > 0) scene.shapes.push_back(text(kLegend, row(17), "(" + std::to_string(first) + " earlier phases)", 11));
    bool titled = facts.phases.size() > 1 || facts.phases.front().day;
    for (std::size_t i = first; i < facts.phases.size(); ++i) {
        const PhaseFacts& p = facts.phases[i];
        if (titled) scene.shapes.push_back(text(kLegend, row(20), phaseTitle(p), 11, Shape::Anchor::Start, kInk, true));
        scene.shapes.push_back(
            text(kLegend, row(titled ? 16 : 22), "Right:", 12, Shape::Anchor::Start, kRightLine, true));
        scene.shapes.push_back(text(kLegend + 50, y, p.rightLabel, 12, Shape::Anchor::Start, kRightLine));
        scene.shapes.push_back(
            text(kLegend, row(titled ? 16 : 17), "Wrong:", 12, Shape::Anchor::Start, kWrongLine, true));
        scene.shapes.push_back(text(kLegend + 50, y, p.wrongLabel, 12, Shape::Anchor::Start, kWrongLine));
    }

    if (facts.decision) {
        const std::string& t = facts.decision->text;
        std::size_t colon = t.find(": ");
        scene.shapes.push_back(
            text(kLegend, row(34), t.substr(0, colon + 1), 12, Shape::Anchor::Start, kFlagColor, true));
        scene.shapes.push_back(text(kLegend, row(16), t.substr(colon + 2), 12, Shape::Anchor::Start, kFlagColor));
    }
    if (facts.aimMetDay) {
        scene.shapes.push_back(
            text(kLegend, row(facts.decision ? 24 : 34), "Aim met", 13, Shape::Anchor::Start, kAimColor, true));
        scene.shapes.push_back(
            text(kLegend, row(16), "on " + monthDay(*facts.aimMetDay), 11, Shape::Anchor::Start, kAimColor));
    }
    std::size_t days = input.points.size();
    scene.shapes.push_back(
        text(kLegend, row(36), std::to_string(days) + (days == 1 ? " day" : " days") + " charted", 11));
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

std::vector<ShapePoint> outlineOf(const Shape& s) {
    std::vector<ShapePoint> points;
    if (s.kind == Shape::Kind::Star) {
        for (int k = 0; k < 10; ++k) {
            double angle = (-90.0 + 36.0 * k) * 3.14159265358979323846 / 180.0;
            double r = k % 2 == 0 ? s.size : s.size * 0.45;
            points.push_back({s.x1 + r * std::cos(angle), s.y1 + r * std::sin(angle)});
        }
    } else if (s.kind == Shape::Kind::Flag) {
        double toFoot = s.y1 >= s.y2 ? 1 : -1;
        points = {{s.x2, s.y2}, {s.x2 + s.size, s.y2 + 4 * toFoot}, {s.x2, s.y2 + 8 * toFoot}};
    }
    return points;
}

std::optional<ChartPoint> chartPointAt(const Scene& scene, double x, double y) {
    const PlotArea& a = scene.plot;
    if (a.dayWidth <= 0 || x < a.left - a.dayWidth / 2 || x > a.right + a.dayWidth / 2 || y < a.top || y > a.bottom)
        return std::nullopt;
    ChartPoint p;
    p.day = a.startDay + static_cast<int>(std::lround((x - a.left) / a.dayWidth));
    p.day = std::clamp(p.day, a.startDay, a.startDay + kChartDays);
    p.rate = std::pow(10.0, std::log10(kHighestRate) - (y - a.top) / a.decade);
    return p;
}

Scene buildScene(const ChartInput& input) {
    Scene scene;
    scene.width = kWidth;
    scene.height = kHeight;
    ChartFacts facts = chartFacts(input);
    scene.plot = PlotArea{kLeft, kTop, kRight, kBottom, kDayWidth, kDecade, facts.startDay};

    std::string title = "Module: " + input.module + "     Unit: " + input.unit;
    if (!input.user.empty()) title += "     Learner: " + input.user;
    scene.shapes.push_back(text(kLeft, 34, title, 17, Shape::Anchor::Start, kInk, true));
    scene.shapes.push_back(text(kLeft, 56, "Daily chart: one point per day, the best run of that day", 12));
    drawGrid(scene, facts.startDay);

    if (facts.aimRate && !facts.aimDay) {
        double y = yOf(*facts.aimRate);
        scene.shapes.push_back(line(kLeft, y, kRight, y, kAimColor, 1.5, true));
        scene.shapes.push_back(
            text(kLeft + 4, y - 4, "Aim " + logNumber(*facts.aimRate), 11, Shape::Anchor::Start, kAimColor, true));
    }
    drawPhaseLines(scene, facts);
    // Under the marks, so that every mark stays visible.
    for (const PhaseFacts& p : facts.phases) {
        bool current = &p == &facts.phases.back();
        // The label of the higher line goes above it, the other's below.
        bool rightHigher =
            !p.wrong || (p.right && p.right->rateOn(p.right->lastDay) >= p.wrong->rateOn(p.wrong->lastDay));
        if (p.right) drawCeleration(scene, *p.right, facts.startDay, kRightLine, p.rightLabel, current, rightHigher);
        if (p.wrong) drawCeleration(scene, *p.wrong, facts.startDay, kWrongLine, p.wrongLabel, current, !rightHigher);
    }
    drawAim(scene, facts);
    drawDays(scene, input, facts.startDay);
    drawFlags(scene, input, facts);
    drawLegend(scene, input, facts);

    std::string status = input.status;
    if (facts.daysBefore)
        status +=
            (status.empty() ? "" : "   ") + std::to_string(facts.daysBefore) + " earlier days are before the chart";
    scene.shapes.push_back(text(kLeft, kHeight - 16, status, 11));
    return scene;
}

}  // namespace chart
