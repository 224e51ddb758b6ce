#include "files/NumberForms.h"

#include <charconv>
#include <cmath>

namespace {
// Up to 15 significant digits, "." as sign, no trailing zeros, a zero before the point below 1.
std::string digits(double value) {
    if (value == 0) return "0";  // also -0
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    // to_chars already drops trailing zeros in general form; normalise the exponent like "1E+20".
    auto e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        char sign = exponent[0];
        exponent = exponent.substr(1);
        while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
        text = mantissa + "E" + sign + exponent;
    }
    return text;
}

// Drops the zero before the point: "0.5" -> ".5", "-0.5" -> "-.5".
std::string withoutLeadingZero(std::string text) {
    if (text.rfind("0.", 0) == 0) return text.substr(1);
    if (text.rfind("-0.", 0) == 0) return "-" + text.substr(2);
    return text;
}
}  // namespace

std::string plainNumber(double value) {
    std::string text = withoutLeadingZero(digits(value));
    return text[0] == '-' ? text : " " + text;
}

std::string fileNumber(double value) { return plainNumber(value) + " "; }

std::string logNumber(double value) { return withoutLeadingZero(digits(value)); }

std::string localeNumber(double value, char decimalSign) {
    std::string text = digits(value);
    for (char& c : text)
        if (c == '.') c = decimalSign;
    return text;
}

std::string minutesBoxNumber(double value) { return digits(value); }

double roundTwoDecimals(double value) {
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    double scaled = value * 100.0;
    double rounded = std::nearbyint(scaled);
    // A product that lands a hair off a half (2.675 * 100) keeps the value's own decimal meaning.
    if (std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-9) {
        double lower = std::floor(scaled);
        rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    }
    return rounded / 100.0;
}
