#include "chart/logic/Celeration.h"

#include <charconv>
#include <cmath>

namespace chart {

double Celeration::weeklyFactor() const { return std::pow(10.0, 7.0 * log10PerDay); }

double Celeration::rateOn(double day) const { return std::pow(10.0, log10AtFirstDay + log10PerDay * (day - firstDay)); }

std::optional<Celeration> fitCeleration(const std::vector<RatePoint>& points, int fitDays) {
    if (points.empty()) return std::nullopt;
    int last = points.front().day;
    for (const RatePoint& p : points) last = std::max(last, p.day);
    const int from = fitDays > 0 ? last - fitDays + 1 : points.front().day;
    std::vector<RatePoint> used;
    for (const RatePoint& p : points)
        if (p.day >= from && p.rate > 0 && std::isfinite(p.rate)) used.push_back(p);
    if (used.size() < 2) return std::nullopt;
    int first = used.front().day, end = used.front().day;
    for (const RatePoint& p : used) {
        first = std::min(first, p.day);
        end = std::max(end, p.day);
    }
    if (end - first + 1 < kMinimumCelerationDays) return std::nullopt;
    // Centred sums keep the fit exact for day numbers far from zero.
    double meanX = 0, meanY = 0;
    for (const RatePoint& p : used) {
        meanX += p.day - first;
        meanY += std::log10(p.rate);
    }
    meanX /= used.size();
    meanY /= used.size();
    double sxy = 0, sxx = 0;
    for (const RatePoint& p : used) {
        double dx = (p.day - first) - meanX;
        sxy += dx * (std::log10(p.rate) - meanY);
        sxx += dx * dx;
    }
    Celeration c;
    c.firstDay = first;
    c.lastDay = end;
    c.log10PerDay = sxy / sxx;
    c.log10AtFirstDay = meanY - c.log10PerDay * meanX;
    c.points = used.size();
    return c;
}

std::string oneDecimal(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

std::string celerationFactorText(double weeklyFactor) {
    if (!(weeklyFactor > 0) || !std::isfinite(weeklyFactor)) return "?";
    if (weeklyFactor >= 1.0) return "x" + oneDecimal(weeklyFactor);
    return "/" + oneDecimal(1.0 / weeklyFactor);
}

std::string celerationLabel(double weeklyFactor) {
    std::string factor = celerationFactorText(weeklyFactor);
    return factor == "?" ? factor : factor + " per week";
}

}  // namespace chart
