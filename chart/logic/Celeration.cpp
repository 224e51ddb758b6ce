/*
 * Fits a line by least squares to the base-10 logarithms of rates and writes its weekly growth as
 * a multiply or divide factor. add stores the usable logarithms, fit goes over them without
 * changing the series, and fitCeleration joins the two for a whole vector.
 */
#include "chart/logic/Celeration.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace chart {

double Celeration::weeklyFactor() const { return std::pow(10.0, 7.0 * log10PerDay); }

double Celeration::rateOn(double day) const { return std::pow(10.0, log10AtFirstDay + log10PerDay * (day - firstDay)); }

// A rate of 0 is not stored, but its day still moves lastDay_ and so the window that fit counts
// back from.
void CelerationSeries::add(RatePoint p) {
    if (count_++ == 0) firstGivenDay_ = lastDay_ = p.day;
    lastDay_ = std::max(lastDay_, p.day);
    if (p.rate > 0 && std::isfinite(p.rate)) used_.push_back({p.day, std::log10(p.rate)});
}

std::optional<Celeration> CelerationSeries::fit(int fitDays) const {
    if (count_ == 0) return std::nullopt;
    // Both ends belong to the window: lastDay_ 100 with fitDays 10 starts it at day 91.
    const int from = fitDays > 0 ? lastDay_ - fitDays + 1 : firstGivenDay_;
    std::size_t n = 0;
    int first = 0, end = 0;
    for (const Logged& p : used_) {
        if (p.day < from) continue;
        first = n == 0 ? p.day : std::min(first, p.day);
        end = n == 0 ? p.day : std::max(end, p.day);
        ++n;
    }
    // This also keeps sxx above 0 for the division below, as the days cannot all be the same. Days
    // 1 and 7 are enough, days 1 and 6 are not.
    if (n < 2 || end - first + 1 < kMinimumCelerationDays) return std::nullopt;
    // Centred sums keep the fit exact for day numbers far from zero.
    double meanX = 0, meanY = 0;
    for (const Logged& p : used_) {
        if (p.day < from) continue;
        meanX += p.day - first;
        meanY += p.log10Rate;
    }
    meanX /= n;
    meanY /= n;
    double sxy = 0, sxx = 0;
    for (const Logged& p : used_) {
        if (p.day < from) continue;
        double dx = (p.day - first) - meanX;
        sxy += dx * (p.log10Rate - meanY);
        sxx += dx * dx;
    }
    Celeration c;
    c.firstDay = first;
    c.lastDay = end;
    c.log10PerDay = sxy / sxx;
    // The line passes through both means; going back meanX days gives its height at first.
    c.log10AtFirstDay = meanY - c.log10PerDay * meanX;
    c.points = n;
    return c;
}

std::optional<Celeration> fitCeleration(const std::vector<RatePoint>& points, int fitDays) {
    CelerationSeries series;
    for (const RatePoint& p : points) series.add(p);
    return series.fit(fitDays);
}

std::string oneDecimal(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

std::string celerationFactorText(double weeklyFactor) {
    // The negated test catches NaN as well as 0 and negative factors.
    if (!(weeklyFactor > 0) || !std::isfinite(weeklyFactor)) return "?";
    if (weeklyFactor >= 1.0) return "x" + oneDecimal(weeklyFactor);
    return "/" + oneDecimal(1.0 / weeklyFactor);
}

std::string celerationLabel(double weeklyFactor) {
    std::string factor = celerationFactorText(weeklyFactor);
    return factor == "?" ? factor : factor + " per week";
}

}  // namespace chart
