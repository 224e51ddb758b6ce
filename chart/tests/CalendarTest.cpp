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
    EXPECT_EQ(weekdayOf(dayNumber(1969, 12, 28)), 0);  // before day 0 too
}

TEST(Calendar, SundaysAndDateTexts) {
    EXPECT_EQ(sundayOnOrBefore(dayNumber(2007, 6, 15)), dayNumber(2007, 6, 10));
    EXPECT_EQ(sundayOnOrBefore(dayNumber(2007, 6, 10)), dayNumber(2007, 6, 10));
    EXPECT_EQ(isoDate(dayNumber(2007, 6, 15)), "2007-06-15");
    EXPECT_EQ(shortDate(dayNumber(2007, 6, 10)), "Jun 10, 2007");
    for (int n = -1000; n < 30000; n += 37) {
        CivilDate c = civilDate(n);
        EXPECT_EQ(dayNumber(c.year, c.month, c.day), n);
    }
}
