/*
 * Pins down the calendar functions that the chart's dates rest on. Days are plain integers counted
 * from January 1, 1970, and weekdays run from Sunday as 0, so date differences and week starts are
 * simple arithmetic. The tests check known dates, the way from number to date and back, and the
 * texts written and parsed.
 */
#include <gtest/gtest.h>

#include "chart/logic/Calendar.h"

using namespace chart;

TEST(Calendar, DayNumbersAndWeekdays) {
    EXPECT_EQ(dayNumber(1970, 1, 1), 0);
    EXPECT_EQ(weekdayOf(dayNumber(1970, 1, 1)), 4);                // Thursday
    EXPECT_EQ(weekdayOf(dayNumber(2007, 6, 15)), 5);               // Friday
    EXPECT_EQ(weekdayOf(dayNumber(2007, 6, 10)), 0);               // Sunday
    EXPECT_EQ(dayNumber(2008, 3, 1) - dayNumber(2008, 2, 28), 2);  // leap year
    EXPECT_EQ(dayNumber(2007, 3, 1) - dayNumber(2007, 2, 28), 1);
    // This is day -4, four days before a Thursday (4), hence 0.
    EXPECT_EQ(weekdayOf(dayNumber(1969, 12, 28)), 0);  // before day 0 too
}

TEST(Calendar, SundaysAndDateTexts) {
    EXPECT_EQ(sundayOnOrBefore(dayNumber(2007, 6, 15)), dayNumber(2007, 6, 10));
    // A Sunday is its own week's start and must not move back seven days.
    EXPECT_EQ(sundayOnOrBefore(dayNumber(2007, 6, 10)), dayNumber(2007, 6, 10));
    EXPECT_EQ(isoDate(dayNumber(2007, 6, 15)), "2007-06-15");
    EXPECT_EQ(shortDate(dayNumber(2007, 6, 10)), "Jun 10, 2007");
    // Steps of 37 days, longer than any month, land on changing days of the month and weekdays, on
    // both sides of day 0.
    for (int n = -1000; n < 30000; n += 37) {
        CivilDate c = civilDate(n);
        EXPECT_EQ(dayNumber(c.year, c.month, c.day), n);
    }
}

TEST(Calendar, IsoDatesAndMonthDays) {
    struct Case {
        const char* text;
        std::optional<int> day;
    } cases[] = {
        {"2026-11-12", dayNumber(2026, 11, 12)},
        {"2024-02-29", dayNumber(2024, 2, 29)},
        {"2026-02-29", std::nullopt},  // no leap year
        {"2026-11-31", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-1-12", std::nullopt},
        {"2026/11/12", std::nullopt},
        {"2026-11-12x", std::nullopt},
        {"+026-11-12", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseIsoDate(c.text), c.day) << c.text;
    // Without the year and without a leading zero, unlike isoDate.
    EXPECT_EQ(monthDay(dayNumber(2026, 11, 2)), "Nov 2");
}
