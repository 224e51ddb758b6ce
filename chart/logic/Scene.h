#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/logic/Facts.h"

namespace chart {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
};

// One thing to draw, in pixels of a fixed-size picture, y growing downwards. Texts are UTF-8; a
// text's y is its baseline.
struct Shape {
    enum class Kind { Line, Dot, Cross, Text, Star, Flag };
    Kind kind = Kind::Line;
    // Line ends; a Flag's pole from its foot (x1, y1) to its top (x2, y2); the others use x1, y1.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Dot radius, Cross half width, Text pixel size, Star outer radius, Flag pennant length.
    double size = 0;
    double width = 1;  // stroke width
    Color color;
    bool dashed = false;
    std::string text;
    enum class Anchor { Start, Middle, End } anchor = Anchor::Start;
    bool bold = false;
    bool vertical = false;  // Text turned to read upwards
};

// The filled outline of a Star, or of a Flag's pennant (its pole is the line from x1, y1 to x2,
// y2, the pennant hanging from x2, y2 towards the foot); empty for the other kinds.
struct ShapePoint {
    double x = 0, y = 0;
};
std::vector<ShapePoint> outlineOf(const Shape& shape);

// A rectangle of the picture.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};
// Where a text that is not turned lies: its measured width, from its ascent to its descent.
Box textBox(const Shape& shape);

// Where the days and rates lie in the picture.
struct PlotArea {
    double left = 0, top = 0, right = 0, bottom = 0;
    double dayWidth = 1, decade = 1;  // pixels a day, pixels a power of ten
    int startDay = 0;                 // the day of day line 0
};

struct Scene {
    int width = 0, height = 0;
    std::vector<Shape> shapes;
    PlotArea plot;
};

// The day and the rate at a point of the picture; nothing outside the plot.
struct ChartPoint {
    int day = 0;
    double rate = 0;
};
std::optional<ChartPoint> chartPointAt(const Scene& scene, double x, double y);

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

Scene buildScene(const ChartInput& input);

}  // namespace chart
