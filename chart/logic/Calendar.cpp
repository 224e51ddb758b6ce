/*
 * Converts between day numbers and calendar dates, and writes and reads dates as text. The text
 * functions all rest on dayNumber and civilDate, which undo each other for real dates;
 * parseIsoDate uses that to refuse a day its month does not have.
 */
#include "chart/logic/Calendar.h"

namespace chart {

// After H. Hinnant's days_from_civil / civil_from_days.
int dayNumber(int year, int month, int day) {
    // January and February count with the year before, so a leap day comes last in its year and
    // shifts no later month.
    year -= month <= 2;
    // Integer division rounds towards zero, so a negative year is moved down first: -1 becomes
    // -400, which gives era -1 and yoe 399.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    // Months count from March as 0, so 15 June is (153 * 3 + 2) / 5 + 14 = 92 + 14 = 106.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilDate(int days) {
    const int z = days + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2), m, d};
}

// The first remainder can be negative, hence the added 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
int weekdayOf(int days) { return ((days % 7) + 7 + 4) % 7; }  // 1 January 1970 was a Thursday

int sundayOnOrBefore(int days) { return days - weekdayOf(days); }

namespace {
std::string padded(int value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}
}  // namespace

std::string isoDate(int days) {
    CivilDate c = civilDate(days);
    return padded(c.year, 4) + "-" + padded(c.month, 2) + "-" + padded(c.day, 2);
}

std::string monthDay(int days) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    CivilDate c = civilDate(days);
    return std::string(names[c.month - 1]) + " " + std::to_string(c.day);
}

std::string shortDate(int days) { return monthDay(days) + ", " + std::to_string(civilDate(days).year); }

std::optional<int> parseIsoDate(std::string_view t) {
    // The length is tested first, so every index used here and below lies inside the text.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    int fields[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f)
        for (std::size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            fields[f] = fields[f] * 10 + (t[i] - '0');
        }
    const int year = fields[0], month = fields[1], day = fields[2];
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    int n = dayNumber(year, month, day);
    CivilDate back = civilDate(n);  // 2026-02-30 comes back as March: no date
    if (back.month != month || back.day != day) return std::nullopt;
    return n;
}

}  // namespace chart
