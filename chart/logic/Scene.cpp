/*
 * Turns the day points and facts of one pair into a flat list of shapes with pixel positions: a
 * calendar grid on a logarithmic rate scale, daily marks, fitted lines, flags and a legend.
 * buildScene calls the drawing steps, and each appends to scene.shapes, so the order of calls is
 * the order of the shapes. Celeration labels wait as PendingLabel entries until the marks are in,
 * because placeLabels tests its places against the shapes already listed. xOf and yOf map days and
 * rates to pixels, and chartPointAt maps a pixel back by way of scene.plot.
 */
#include "chart/logic/Scene.h"

#include <algorithm>
#include <cmath>

#include "chart/logic/Calendar.h"
#include "chart/logic/Plural.h"
#include "chart/logic/TextMeasure.h"
#include "files/NumberForms.h"

namespace chart {
namespace {

// Layout in pixels.
constexpr int kWidth = 1280, kHeight = 820;
constexpr double kLeft = 110, kTop = 110;
constexpr double kDayWidth = 7;
constexpr double kDecade = 100;
constexpr double kRight = kLeft + kChartDays * kDayWidth;
// Six decades of 100 pixels put the bottom at 110 + 600 = 710. rateTicks walks the same six
// decades, so the two must change together.
constexpr double kBottom = kTop + 6 * kDecade;
constexpr double kLegend = kRight + 22;
// Leaves 4 pixels free at the right edge of the picture; drawLegend wraps its paragraphs to this
// width.
constexpr double kLegendWidth = kWidth - kLegend - 4;
// The legend ends above the status line.
constexpr double kLegendBottom = kHeight - 32;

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
// isPhaseLine recognises a phase change line by this colour, so another vertical line on the plot
// in the same colour would no longer count as an obstacle for celeration labels.
constexpr Color kPhaseColor{50, 50, 50};
constexpr Color kFlagColor{150, 40, 180};

// The record floor's dash reaches past the dot and the cross, so that all three stay apart
// where they fall together.
constexpr double kFloorHalfWidth = 6;
constexpr double kDotRadius = 3.2;
constexpr double kCrossHalfWidth = 3.5;
constexpr double kStarRadius = 8;
constexpr std::size_t kPhasesInLegend = 5;
// A celeration label keeps this far from any mark.
constexpr double kLabelClearance = 2;

// Takes days counted from the chart's first day, not day numbers, so callers subtract startDay
// first.
double xOf(double dayOnChart) { return kLeft + dayOnChart * kDayWidth; }

double yOf(double rate) {
    // The clamp keeps out-of-range rates on the edge of the plot and keeps zero away from the
    // logarithm, where it would give minus infinity.
    rate = std::clamp(rate, kLowestRate, kHighestRate);
    // Pixels grow downward, so the highest rate lies at kTop. With the top at 1000, a rate of 10
    // lies at 110 + (3 - 1) * 100 = 310.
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

// The foot goes in the first point and the top in the second. outlineOf compares the two to tell
// which way the cloth hangs, so the foot may also lie above the top.
Shape flag(double x, double footY, double topY, Color c) {
    Shape s = mark(Shape::Kind::Flag, x, footY, 9, c, 1.5);
    s.x2 = x;
    s.y2 = topY;
    return s;
}

// A text cut to a number of bytes. The cut never falls inside a UTF-8 sequence.
std::string fitted(const std::string& t, std::size_t bytes) {
    if (t.size() <= bytes) return t;
    // One byte less than the limit is kept, then the cut steps back while it stands on a
    // continuation byte (10xxxxxx). With a limit of 30, at most 29 bytes of the text remain before
    // the dots.
    std::size_t cut = bytes - 1;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    return t.substr(0, cut) + "...";
}

// A rate of zero has no place on the scale: it goes just below the run's record floor.
double yOfRate(double rate, double floor) {
    if (rate > 0) return yOf(rate);
    // Ten pixels below the floor dash keeps a zero apart from a rate at the floor. For a floor of
    // 1 with the top at 1000, the dash is at 410 and the zero at 420. The limit stops it from
    // leaving the plot at the bottom.
    return std::min(yOf(floor) + 10, kBottom);
}

void drawGrid(Scene& scene, int startDay) {
    for (const RateTick& t : rateTicks()) {
        // Weight 2 marks the start of a decade, 1 its five and 0 the rest; the weight sets the
        // colour, line width, label size and boldness together.
        Color c = t.weight == 2 ? kGridStrong : t.weight == 1 ? kGridFive : kGridLight;
        scene.shapes.push_back(line(kLeft, yOf(t.value), kRight, yOf(t.value), c, t.weight == 2 ? 1.2 : 1));
        if (!t.label.empty())
            scene.shapes.push_back(text(kLeft - 8, yOf(t.value) + 4, t.label, t.weight == 2 ? 13 : 11,
                                        Shape::Anchor::End, kInk, t.weight == 2));
    }
    // The end is included, so there is one more line than kChartDays and the last one falls on the
    // right edge.
    for (int d = 0; d <= kChartDays; ++d) {
        bool sunday = weekdayOf(startDay + d) == 0;
        scene.shapes.push_back(line(xOf(d), kTop, xOf(d), kBottom, sunday ? kGridFive : kGridLight, sunday ? 1.2 : 1));
        if (sunday) scene.shapes.push_back(line(xOf(d), kTop - 6, xOf(d), kTop, kInk, 1.2));
        if (d % 14 == 0) {
            scene.shapes.push_back(line(xOf(d), kBottom, xOf(d), kBottom + 6, kInk, 1.2));
            scene.shapes.push_back(text(xOf(d), kBottom + 21, std::to_string(d), 12, Shape::Anchor::Middle));
        }
        // Dates stand at multiples of 28 days from startDay, so the note below that they are
        // Sundays holds when startDay is a Sunday. The right edge gets no date even where it falls
        // on a multiple.
        if (d % 28 == 0 && d < kChartDays)
            scene.shapes.push_back(text(xOf(d), kTop - 11, shortDate(startDay + d), 11, Shape::Anchor::Middle));
    }
    // The frame comes after the grid so that the pale first and last grid lines do not cover it.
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

// A celeration label still to be placed: its line and the part of the plot its phase covers.
struct PendingLabel {
    std::string text;
    Color color;
    double x1, y1, x2, y2;
    // Pixel limits of the phase, used to prefer a label place that does not reach into a
    // neighbouring phase.
    double regionLeft, regionRight;
    // Set for the last phase; its label is larger and may also stand after the end of its line.
    bool current;
    bool above;  // the side of the line to try first
};

// The celeration line over the days it was fitted to, cut to the chart; its label is placed
// once every mark is drawn.
void drawCeleration(Scene& scene, std::vector<PendingLabel>& labels, const Celeration& c, int startDay, Color color,
                    const std::string& label, bool current, bool above, double regionLeft, double regionRight) {
    // The fitted days and the chart's days are intersected. If they share none, neither line nor
    // label is made; if they share one day, the line shrinks to a point, which lineY in
    // placeLabels allows for.
    double from = std::max(c.firstDay, startDay), to = std::min(c.lastDay, startDay + kChartDays);
    if (from > to) return;
    double x1 = xOf(from - startDay), y1 = yOf(c.rateOn(from)), x2 = xOf(to - startDay), y2 = yOf(c.rateOn(to));
    scene.shapes.push_back(line(x1, y1, x2, y2, color, 2.5));
    labels.push_back({label, color, x1, y1, x2, y2, regionLeft, regionRight, current, above});
}

// Whether the segment from (x1, y1) to (x2, y2) meets the box.
bool segmentMeets(double x1, double y1, double x2, double y2, const Box& b) {
    // from and to bound the part of the segment, as fractions of its length, that is still inside
    // the box. Each side of the box narrows that part, and the segment misses once nothing is
    // left.
    double from = 0, to = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    // The four entries are the left, right, top and bottom sides. For a level segment from x 0 to
    // 10 and a box from x 4 to 6, the left side gives -4 / -10 = 0.4 and the right side 6 / 10 =
    // 0.6, so the part from 0.4 to 0.6 is inside.
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x1 - b.left, b.right - x1, y1 - b.top, b.bottom - y1};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side: it is either wholly outside, or the side sets no
        // limit. Dividing by p[k] would fail here.
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        double r = q[k] / p[k];
        // A negative p means the segment enters across this side and raises the start; a positive
        // one means it leaves and lowers the end.
        if (p[k] < 0) from = std::max(from, r);
        else to = std::min(to, r);
        if (from > to) return false;
    }
    return true;
}

bool boxesMeet(const Box& a, const Box& b) {
    // The comparisons are strict, so boxes that merely share an edge do not meet. segmentMeets, in
    // contrast, counts a touch.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box grown(Box b, double by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

bool isPhaseLine(const Shape& s) {
    return s.kind == Shape::Kind::Line && s.x1 == s.x2 && s.color.r == kPhaseColor.r && s.color.g == kPhaseColor.g &&
           s.color.b == kPhaseColor.b;
}

// Whether a shape drawn on the plot covers any of the box.
bool covers(const Shape& s, const Box& b) {
    switch (s.kind) {
        case Shape::Kind::Line:
            // Growing the box by half the line width lets the thin-segment test stand for a line
            // of that thickness.
            return segmentMeets(s.x1, s.y1, s.x2, s.y2, grown(b, s.width / 2));
        case Shape::Kind::Dot:
        case Shape::Kind::Star:
            // The round or pointed mark is treated as its enclosing square, so a label may be
            // turned away by an empty corner but not put over the mark.
            return boxesMeet({s.x1 - s.size, s.y1 - s.size, s.x1 + s.size, s.y1 + s.size}, b);
        case Shape::Kind::Cross: {
            double reach = s.size + s.width / 2;
            return boxesMeet({s.x1 - reach, s.y1 - reach, s.x1 + reach, s.y1 + reach}, b);
        }
        case Shape::Kind::Flag: {
            // Starts as the pole, a box of no width, and is then widened to take in the cloth from
            // outlineOf. min and max are needed because a flag may hang below its foot.
            Box pole{s.x1, std::min(s.y1, s.y2), s.x1, std::max(s.y1, s.y2)};
            for (const ShapePoint& p : outlineOf(s)) {
                pole.left = std::min(pole.left, p.x), pole.right = std::max(pole.right, p.x);
                pole.top = std::min(pole.top, p.y), pole.bottom = std::max(pole.bottom, p.y);
            }
            return boxesMeet(grown(pole, s.width / 2), b);
        }
        case Shape::Kind::Text:
            return !s.vertical && boxesMeet(textBox(s), b);
    }
    return false;
}

// Places each celeration label where no mark, line or other text of the plot lies: after the end
// of the current phase's line, else above or below its line, as near to it as it can, inside its
// phase. Where the data leave no such place, the place that meets fewest shapes.
void placeLabels(Scene& scene, std::size_t marksFrom, const std::vector<PendingLabel>& labels) {
    // Each placed label joins scene.shapes at the end of its turn, so later labels keep clear of
    // it too. Earlier entries therefore get first choice of place.
    for (const PendingLabel& l : labels) {
        const double size = l.current ? 12 : 11;
        const double ascent = kTextAscent * size, descent = kTextDescent * size;
        const double w = textWidth(l.text, size, true);
        // The height of the line at x, held at the end heights beyond its ends. A line of one day
        // has no width, and returning early avoids dividing by zero.
        auto lineY = [&](double x) {
            if (l.x2 == l.x1) return l.y2;
            double t = std::clamp((x - l.x1) / (l.x2 - l.x1), 0.0, 1.0);
            return l.y1 + t * (l.y2 - l.y1);
        };
        std::vector<Box> candidates;
        auto add = [&](double left, double baseline) {
            candidates.push_back({left, baseline - ascent, left + w, baseline + descent});
        };
        // Adding (ascent - descent) / 2 to the baseline centres the text box on the line's end;
        // the shifts then try 12 and 24 pixels up and down.
        if (l.current)
            for (double shift : {0.0, -12.0, 12.0, -24.0, 24.0}) add(l.x2 + 8, l.y2 + (ascent - descent) / 2 + shift);
        // Nearer gaps come first, and the first clear place wins, so this order decides how close
        // a label stays. The smallest gap, 4, exceeds the 2 pixels of clearance plus half the 2.5
        // line width, 3.25 in all, so a label can pass its own line at once.
        for (double gap : {4.0, 10.0, 18.0, 28.0, 40.0, 56.0})
            for (double along : {1.0, 0.5, 0.0, 0.75, 0.25})
                for (bool above : {l.above, !l.above}) {
                    // Slides the label along the line: with along 1 its right end meets the line's
                    // end, with 0 its left end meets the start, and with 0.5 it is centred.
                    double left = l.x1 + along * (l.x2 - l.x1) - along * w;
                    // The line is straight, so its highest and lowest points across the label lie
                    // at the label's two ends. Measuring from those keeps the gap on a sloping
                    // line as well.
                    double high = std::min(lineY(left), lineY(left + w)), low = std::max(lineY(left), lineY(left + w));
                    add(left, above ? high - gap - descent : low + gap + ascent);
                }
        const Box plot{kLeft + kLabelClearance, kTop + kLabelClearance, kRight - kLabelClearance,
                       kBottom - kLabelClearance};
        const Box phase{std::max(l.regionLeft + kLabelClearance, plot.left), plot.top,
                        std::min(l.regionRight - kLabelClearance, plot.right), plot.bottom};
        auto within = [](const Box& b, const Box& in) {
            return b.left >= in.left && b.right <= in.right && b.top >= in.top && b.bottom <= in.bottom;
        };
        // A phase change line may pass behind the label of a phase too narrow to hold it.
        auto met = [&](const Box& b) {
            const Box clear = grown(b, kLabelClearance);
            return static_cast<std::size_t>(
                std::count_if(scene.shapes.begin() + static_cast<std::ptrdiff_t>(marksFrom), scene.shapes.end(),
                              [&](const Shape& s) { return !isPhaseLine(s) && covers(s, clear); }));
        };
        // Best the first place clear of everything inside the phase; else the first clear one on
        // the plot; else the one that meets fewest shapes.
        const Box* best = nullptr;
        // Worse than any real tier, so the first place within the plot is taken whatever it meets.
        int bestTier = 3;
        std::size_t fewest = 0;
        for (const Box& c : candidates) {
            if (!within(c, plot)) continue;
            std::size_t hits = met(c);
            int tier = hits ? 2 : within(c, phase) ? 0 : 1;
            // A clear place stores fewest as 0, and no count is below 0, so a later place that
            // meets shapes cannot replace it.
            if (tier < bestTier || (tier == 2 && hits < fewest)) best = &c, bestTier = tier, fewest = hits;
            if (tier == 0) break;
        }
        // No candidate fits inside the plot, as with a very long label: the first one is used
        // although it may stick out.
        if (!best) best = &candidates.front();
        scene.shapes.push_back(
            text(best->left, best->bottom - descent, l.text, size, Shape::Anchor::Start, l.color, true));
    }
}

// Both ends count, matching the grid, which draws a line for day 0 and for day kChartDays.
bool onChart(int day, int startDay) { return day >= startDay && day <= startDay + kChartDays; }

// The phase change lines, half a day before their date so that they part the days, labelled at
// the top; labels of phases close together stand on rows of their own.
void drawPhaseLines(Scene& scene, const ChartFacts& facts) {
    int row = 0;
    for (const PhaseFacts& p : facts.phases) {
        if (!p.day || !onChart(*p.day, facts.startDay)) continue;
        double x = xOf(*p.day - facts.startDay) - kDayWidth / 2;
        scene.shapes.push_back(line(x, kTop, x, kBottom, kPhaseColor, 1.8));
        // The row moves on only for phases that are drawn. Labels stand at 125, 139 and 153, and
        // the fourth returns to 125.
        scene.shapes.push_back(text(x + 4, kTop + 15 + 14 * (row++ % 3), fitted(p.label, 30), 11, Shape::Anchor::Start,
                                    kPhaseColor, true));
    }
}

// Each phase's line of progress over its days, the current one up to the aim star.
void drawAim(Scene& scene, const ChartFacts& facts) {
    // An aim day must come with an aim rate, because the rate is read below without a test. An aim
    // without a day is drawn by buildScene as a dashed level line instead.
    if (!facts.aimDay) return;
    const int last = facts.startDay + kChartDays;
    for (const PhaseFacts& p : facts.phases) {
        if (!p.progress || p.progress->toDay <= p.progress->fromDay) continue;
        // The line is cut at the chart's end and on the day before the next phase. Its height
        // there comes from rateOn(to), so a cut line keeps its slope instead of being squeezed.
        int to = std::min(p.progress->toDay, last);
        if (p.nextDay) to = std::min(to, *p.nextDay - 1);
        if (to <= p.progress->fromDay) continue;
        scene.shapes.push_back(line(xOf(p.progress->fromDay - facts.startDay), yOf(p.progress->fromRate),
                                    xOf(to - facts.startDay), yOf(p.progress->rateOn(to)), kAimColor, 1.6));
    }
    if (!onChart(*facts.aimDay, facts.startDay)) return;
    double x = xOf(*facts.aimDay - facts.startDay), y = yOf(*facts.aimRate);
    scene.shapes.push_back(star(x, y, kStarRadius, kAimColor));
    // Near the right edge the label goes to the left of the star, so that it does not run into the
    // legend.
    bool roomAfter = x < kRight - 60;
    scene.shapes.push_back(text(roomAfter ? x + 11 : x - 11, y + 4, "Aim " + logNumber(*facts.aimRate), 11,
                                roomAfter ? Shape::Anchor::Start : Shape::Anchor::End, kAimColor, true));
}

// A flag above the day's dot, or below it where the chart's top is too near.
void drawFlags(Scene& scene, const ChartInput& input, const ChartFacts& facts) {
    // at moves only forward through the points, so both the flagged days and the points must be in
    // ascending order, and each flagged day should have a point of its own.
    std::size_t at = 0;
    for (int day : facts.flaggedDays) {
        while (at < input.points.size() && input.points[at].day < day) ++at;
        if (at == input.points.size() || !onChart(day, facts.startDay)) continue;
        const RunRecord& run = input.points[at].run;
        double x = xOf(day - facts.startDay);
        double y = yOfRate(run.rightPerMinute, 1.0 / run.minutes);
        // The flag reaches 26 pixels above the dot, so it needs y of at least 136. With the top at
        // 1000, that sends flags of rates above about 550 below the dot.
        if (y - 26 >= kTop) scene.shapes.push_back(flag(x, y - 7, y - 26, kFlagColor));
        else scene.shapes.push_back(flag(x, y + 7, y + 26, kFlagColor));
    }
}

void drawDays(Scene& scene, const ChartInput& input, int startDay) {
    for (const DayPoint& p : input.points) {
        if (!onChart(p.day, startDay)) continue;
        double x = xOf(p.day - startDay);
        // One count in the whole run is the lowest rate above zero it can show: a run of 2 minutes
        // has its floor at 0.5 per minute.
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
    // A phase without a day of its own is the stretch before the first change, or the whole log
    // when no change follows.
    if (!p.day) return p.nextDay ? "Before " + monthDay(*p.nextDay) : "All days";
    std::string title = monthDay(*p.day);
    if (!p.label.empty()) title += ": " + p.label;
    return title;
}

// The legend beside the plot, with the celerations of the last phases shown, as many as its
// height holds (at most five); every text in it wrapped to its width, none cut. The y below its
// last line.
double drawLegend(Scene& scene, const ChartInput& input, const ChartFacts& facts, std::size_t phasesShown) {
    double y = kTop;
    // Moves y down and returns it. Every later item starts from this shared y, so the calls must
    // stay in the order in which the items stand on the page.
    auto row = [&](double height) {
        y += height;
        return y;
    };
    // A text in lines of the legend's width from x on; the first line at y, the others below it.
    auto paragraph = [&](double x, const std::string& what, double size, Color color, bool bold, double lineHeight) {
        // The width left depends on x, so indented text wraps earlier and all paragraphs end at
        // the same right edge. Extra lines move y through row, which pushes down whatever follows.
        std::vector<std::string> lines = wrapText(what, size, bold, kLegend + kLegendWidth - x);
        for (std::size_t i = 0; i < lines.size(); ++i)
            scene.shapes.push_back(
                text(x, i ? row(lineHeight) : y, std::move(lines[i]), size, Shape::Anchor::Start, color, bold));
    };
    auto key = [&](Shape symbol, const std::string& what) {
        scene.shapes.push_back(std::move(symbol));
        paragraph(kLegend + 18, what, 12, kInk, false, 15);
    };
    row(10);
    key(mark(Shape::Kind::Dot, kLegend + 6, y - 4, kDotRadius, kRightColor, 1), "Right per minute");
    row(22);
    key(mark(Shape::Kind::Cross, kLegend + 6, y - 4, kCrossHalfWidth, kWrongColor, 1.6), "Wrong per minute");
    row(22);
    key(line(kLegend, y - 4, kLegend + 12, y - 4, kFloorColor, 2), "Record floor");
    // The same test as in buildScene, so the dashed key appears exactly when the dashed aim line
    // is drawn.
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
    row(17);
    paragraph(kLegend, "(" + span + ")", 11, kInk, false, 14);
    // Keeps the last phases. With 7 phases and 5 shown, first is 2 and the legend reports 2
    // earlier phases; asking for more than there are shows all.
    std::size_t first = facts.phases.size() - std::min(phasesShown, facts.phases.size());
    if (first > 0) {
        row(17);
        paragraph(kLegend, "(" + counted(first, "earlier phase", "earlier phases") + ")", 11, kInk, false, 14);
    }
    // A single phase without a change day needs no title, and its rows are spaced differently for
    // that. There must be at least one phase, since front is read here.
    bool titled = facts.phases.size() > 1 || facts.phases.front().day;
    for (std::size_t i = first; i < facts.phases.size(); ++i) {
        const PhaseFacts& p = facts.phases[i];
        if (titled) {
            row(20);
            paragraph(kLegend, phaseTitle(p), 11, kInk, true, 14);
        }
        scene.shapes.push_back(
            text(kLegend, row(titled ? 16 : 22), "Right:", 12, Shape::Anchor::Start, kRightLine, true));
        paragraph(kLegend + 50, p.rightLabel, 12, kRightLine, false, 15);
        scene.shapes.push_back(
            text(kLegend, row(titled ? 16 : 17), "Wrong:", 12, Shape::Anchor::Start, kWrongLine, true));
        paragraph(kLegend + 50, p.wrongLabel, 12, kWrongLine, false, 15);
    }

    if (facts.decision) {
        const std::string& t = facts.decision->text;
        // The decision text must hold ": ", which parts its heading from the advice. "Keep: go on"
        // gives a bold "Keep:" and then "go on" in a paragraph below; the space is dropped.
        std::size_t colon = t.find(": ");
        row(34);
        paragraph(kLegend, t.substr(0, colon + 1), 12, kFlagColor, true, 15);
        row(16);
        paragraph(kLegend, t.substr(colon + 2), 12, kFlagColor, false, 15);
    }
    if (facts.aimMetDay) {
        scene.shapes.push_back(
            text(kLegend, row(facts.decision ? 24 : 34), "Aim met", 13, Shape::Anchor::Start, kAimColor, true));
        scene.shapes.push_back(
            text(kLegend, row(16), "on " + monthDay(*facts.aimMetDay), 11, Shape::Anchor::Start, kAimColor));
    }
    scene.shapes.push_back(text(kLegend, row(36), counted(input.points.size(), "day", "days") + " charted", 11));
    // y is a baseline, so the descent is added to give the true lower edge that drawFittedLegend
    // compares with the limit.
    return y + kTextDescent * 11;
}

// The legend with as many phases as fit above the status line, at least the current one.
void drawFittedLegend(Scene& scene, const ChartInput& input, const ChartFacts& facts) {
    const std::size_t before = scene.shapes.size();
    // The height is known only after wrapping, so the legend is drawn in full and measured, then
    // redrawn with one phase fewer if it is too tall. With one phase left it stays, even if too
    // tall. The phase list must not be empty, or the count would start at 0.
    for (std::size_t shown = std::min(kPhasesInLegend, facts.phases.size());; --shown) {
        if (drawLegend(scene, input, facts, shown) <= kLegendBottom || shown == 1) return;
        // Drops the shapes of the failed attempt and leaves everything drawn before the legend.
        scene.shapes.resize(before);
    }
}
}  // namespace

Box textBox(const Shape& shape) {
    double w = textWidth(shape.text, shape.size, shape.bold);
    // y1 is the baseline for all anchors; the anchor decides only whether x1 is the left end, the
    // middle or the right end of the text.
    double left = shape.anchor == Shape::Anchor::Middle ? shape.x1 - w / 2
                  : shape.anchor == Shape::Anchor::End  ? shape.x1 - w
                                                        : shape.x1;
    return {left, shape.y1 - kTextAscent * shape.size, left + w, shape.y1 + kTextDescent * shape.size};
}

std::vector<RateTick> rateTicks() {
    static const char* const ones[] = {".001", ".01", ".1", "1", "10", "100", "1000"};
    static const char* const fives[] = {".005", ".05", ".5", "5", "50", "500"};
    std::vector<RateTick> ticks;
    for (int decade = 0; decade < 6; ++decade) {
        // Decade 0 starts at .001. Decade 3 has base 1, so its fifth tick is 5, with label "5" and
        // weight 1.
        double base = std::pow(10.0, decade - 3);
        for (int k = 1; k <= 9; ++k) {
            std::string label = k == 1 ? ones[decade] : k == 5 ? fives[decade] : "";
            ticks.push_back({base * k, label, k == 1 ? 2 : k == 5 ? 1 : 0});
        }
    }
    // The loops stop at 900, so the top line of the scale is added by itself.
    ticks.push_back({kHighestRate, ones[6], 2});
    return ticks;
}

std::vector<ShapePoint> outlineOf(const Shape& s) {
    std::vector<ShapePoint> points;
    if (s.kind == Shape::Kind::Star) {
        for (int k = 0; k < 10; ++k) {
            // Ten corners 36 degrees apart, starting at -90, which points up because y grows
            // downward. Even corners lie on the full radius and odd ones at 0.45 of it, which
            // makes five points.
            double angle = (-90.0 + 36.0 * k) * 3.14159265358979323846 / 180.0;
            double r = k % 2 == 0 ? s.size : s.size * 0.45;
            points.push_back({s.x1 + r * std::cos(angle), s.y1 + r * std::sin(angle)});
        }
    } else if (s.kind == Shape::Kind::Flag) {
        // The cloth hangs from the top toward the foot: downward on a flag above its dot, upward
        // on one below.
        double toFoot = s.y1 >= s.y2 ? 1 : -1;
        points = {{s.x2, s.y2}, {s.x2 + s.size, s.y2 + 4 * toFoot}, {s.x2, s.y2 + 8 * toFoot}};
    }
    return points;
}

std::optional<ChartPoint> chartPointAt(const Scene& scene, double x, double y) {
    const PlotArea& a = scene.plot;
    // Half a day is allowed on either side so that the first and last days can be hit across their
    // full width. A plot without a day width gives nothing, which also keeps the division below
    // from failing.
    if (a.dayWidth <= 0 || x < a.left - a.dayWidth / 2 || x > a.right + a.dayWidth / 2 || y < a.top || y > a.bottom)
        return std::nullopt;
    ChartPoint p;
    p.day = a.startDay + static_cast<int>(std::lround((x - a.left) / a.dayWidth));
    // At exactly half a day outside, rounding goes away from zero and gives day -1 or kChartDays +
    // 1; the clamp brings it back to the edge.
    p.day = std::clamp(p.day, a.startDay, a.startDay + kChartDays);
    // The inverse of yOf: with the top at 1000, a point 200 pixels below it reads as 10 to the
    // power 3 - 2, which is 10.
    p.rate = std::pow(10.0, std::log10(kHighestRate) - (y - a.top) / a.decade);
    return p;
}

Scene buildScene(const ChartInput& input) {
    Scene scene;
    scene.width = kWidth;
    scene.height = kHeight;
    ChartFacts facts = chartFacts(input);
    // The scene carries its own layout and first day, so chartPointAt can read a position without
    // the facts.
    scene.plot = PlotArea{kLeft, kTop, kRight, kBottom, kDayWidth, kDecade, facts.startDay};

    std::string title = "Module: " + input.module + "     Unit: " + input.unit;
    if (!input.user.empty()) title += "     Learner: " + input.user;
    scene.shapes.push_back(text(kLeft, 34, title, 17, Shape::Anchor::Start, kInk, true));
    scene.shapes.push_back(text(kLeft, 56, "Daily chart: one point per day, the best run of that day", 12));
    // The grid must come before marksFrom is taken, or its lines would count as obstacles and
    // leave hardly any place clear for a label.
    drawGrid(scene, facts.startDay);
    // What a celeration label must keep clear of: everything on the plot drawn from here on.
    const std::size_t marksFrom = scene.shapes.size();

    if (facts.aimRate && !facts.aimDay) {
        double y = yOf(*facts.aimRate);
        scene.shapes.push_back(line(kLeft, y, kRight, y, kAimColor, 1.5, true));
        scene.shapes.push_back(
            text(kLeft + 4, y - 4, "Aim " + logNumber(*facts.aimRate), 11, Shape::Anchor::Start, kAimColor, true));
    }
    drawPhaseLines(scene, facts);
    // Under the marks, so that every mark stays visible.
    std::vector<PendingLabel> labels;
    // A phase with just one of the two lines tries above it first: rightHigher is true when wrong
    // is missing and false when right is missing. The loop must go by reference, since the current
    // phase is found by its address.
    for (const PhaseFacts& p : facts.phases) {
        bool current = &p == &facts.phases.back();
        // The label of the higher line tries above it first, the other's below.
        bool rightHigher =
            !p.wrong || (p.right && p.right->rateOn(p.right->lastDay) >= p.wrong->rateOn(p.wrong->lastDay));
        // The phase's part of the plot, between its phase change lines.
        double regionLeft =
            p.day && onChart(*p.day, facts.startDay) ? xOf(*p.day - facts.startDay) - kDayWidth / 2 : kLeft;
        double regionRight = p.nextDay && onChart(*p.nextDay, facts.startDay)
                                 ? xOf(*p.nextDay - facts.startDay) - kDayWidth / 2
                                 : kRight;
        if (p.right)
            drawCeleration(scene, labels, *p.right, facts.startDay, kRightLine, p.rightLabel, current, rightHigher,
                           regionLeft, regionRight);
        if (p.wrong)
            drawCeleration(scene, labels, *p.wrong, facts.startDay, kWrongLine, p.wrongLabel, current, !rightHigher,
                           regionLeft, regionRight);
    }
    drawAim(scene, facts);
    drawDays(scene, input, facts.startDay);
    drawFlags(scene, input, facts);
    // After the marks and flags, so that labels avoid them, and before the legend, whose shapes
    // lie outside the plot and need no testing.
    placeLabels(scene, marksFrom, labels);
    drawFittedLegend(scene, input, facts);

    std::string status = input.status;
    // The count of days left of the chart follows the caller's status, with spaces between them
    // only if there is a status to part from.
    if (facts.daysBefore)
        status += (status.empty() ? "" : "   ") + counted(facts.daysBefore, "earlier day is", "earlier days are") +
                  " before the chart";
    scene.shapes.push_back(text(kLeft, kHeight - 16, status, 11));
    return scene;
}

}  // namespace chart
