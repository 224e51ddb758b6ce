#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/logic/Celeration.h"
#include "chart/logic/Runs.h"

namespace chart {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
};

// One thing to draw, in pixels of a fixed-size picture, y growing downwards. Texts are
// Windows-1252 bytes; a text's y is its baseline.
struct Shape {
    enum class Kind { Line, Dot, Cross, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Line ends; Dot, Cross and Text use x1, y1
    double size = 0;                        // Dot radius, Cross half width, Text pixel size
    double width = 1;                       // stroke width
    Color color;
    bool dashed = false;
    std::string text;
    enum class Anchor { Start, Middle, End } anchor = Anchor::Start;
    bool bold = false;
    bool vertical = false;  // Text turned to read upwards
};

struct Scene {
    int width = 0, height = 0;
    std::vector<Shape> shapes;
};

inline constexpr int kChartDays = 140;
inline constexpr double kLowestRate = 0.001;
inline constexpr double kHighestRate = 1000;

// A tick of the count-per-minute axis: every whole multiple of a power of ten from .001 to
// 1000; the 1s and the 5s carry a label.
struct RateTick {
    double value;
    std::string label;  // empty for unlabelled ticks
    int weight;         // 2 a power of ten, 1 a five, 0 the others
};
std::vector<RateTick> rateTicks();

// What the chart shows of one module/unit pair.
struct ChartInput {
    std::string module, unit, user;
    std::vector<DayPoint> points;  // best run of each day, sorted by day
    std::optional<double> aim;
    int fitDays = 0;  // 0: fit every day on the chart
    std::string status;
};

struct ChartFacts {
    int startDay = 0;            // the Sunday of day line 0
    std::size_t daysBefore = 0;  // days with runs before the chart's 140 days
    std::optional<Celeration> right, wrong;
    std::string rightLabel, wrongLabel;  // "x1.5 per week", or why there is none
};

// The first day of the chart: the Sunday on or before the first point, or, when the points span
// more than 140 days, the Sunday that keeps the last point on the chart.
int chartStartDay(const std::vector<DayPoint>& points);
ChartFacts chartFacts(const ChartInput& input);
Scene buildScene(const ChartInput& input);

}  // namespace chart
