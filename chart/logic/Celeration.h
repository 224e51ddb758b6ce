#pragma once
#include <optional>
#include <string>
#include <vector>

namespace chart {

struct RatePoint {
    int day = 0;
    double rate = 0;
};

// The straight fit of log10(rate) against the day, by least squares.
struct Celeration {
    int firstDay = 0;
    int lastDay = 0;
    double log10AtFirstDay = 0;
    double log10PerDay = 0;
    std::size_t points = 0;
    double weeklyFactor() const;
    double rateOn(double day) const;
};

inline constexpr int kMinimumCelerationDays = 7;

// Fits the points of the last fitDays days (counted back from the last point's day; 0: all
// points). Rates of 0 have no logarithm and are left out. Nothing unless at least two points
// remain and they cover at least seven calendar days.
std::optional<Celeration> fitCeleration(const std::vector<RatePoint>& points, int fitDays = 0);

// "x2.0 per week" for a weekly factor of 2, "/2.0 per week" for a factor of one half.
std::string celerationLabel(double weeklyFactor);
// The same without " per week": "x2.0", "/2.0".
std::string celerationFactorText(double weeklyFactor);

// value with one decimal, "." whatever the locale ("2.0", "12.5").
std::string oneDecimal(double value);

}  // namespace chart
