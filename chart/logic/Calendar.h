#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace chart {

// Days since 1 January 1970 in the proleptic Gregorian calendar: the day number the functions
// below take.
int dayNumber(int year, int month, int day);
struct CivilDate {
    int year, month, day;
};
CivilDate civilDate(int days);
// 0 for Sunday to 6 for Saturday.
int weekdayOf(int days);
// The Sunday on or before the day.
int sundayOnOrBefore(int days);
// "2007-06-15".
std::string isoDate(int days);
// "Jun 10, 2007".
std::string shortDate(int days);
// "Jun 10".
std::string monthDay(int days);
// The day of "2007-06-15"; nothing unless the text is exactly such a date of the calendar.
std::optional<int> parseIsoDate(std::string_view text);

}  // namespace chart
