#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace chart {

// The chart's texts are drawn in Liberation Sans (the metrics of Arial); these measure them
// without a font at hand, so that the scene can keep texts apart and inside the picture. Widths
// are those of the font for ASCII and generous for other characters.
double textWidth(std::string_view utf8, double pixelSize, bool bold);
inline constexpr double kTextAscent = 0.906;   // of the pixel size, above the baseline
inline constexpr double kTextDescent = 0.212;  // below it

// The text in lines no wider than width, broken between words; a word that is wider on its own
// is broken between characters. Never empty: an empty text is one empty line.
std::vector<std::string> wrapText(std::string_view utf8, double pixelSize, bool bold, double width);

}  // namespace chart
