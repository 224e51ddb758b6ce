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

// Points given one at a time, each rate's logarithm taken once, so that a fit after every new
// point (as the decision rules need) costs no more logarithms.
class CelerationSeries {
public:
    void add(RatePoint point);
    // The fit of the points added so far, as fitCeleration gives it.
    std::optional<Celeration> fit(int fitDays = 0) const;
    std::size_t size() const { return count_; }

private:
    struct Logged {
        int day;
        double log10Rate;
    };
    std::vector<Logged> used_;  // the points with a rate above 0
    std::size_t count_ = 0;
    int firstGivenDay_ = 0, lastDay_ = 0;
};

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
