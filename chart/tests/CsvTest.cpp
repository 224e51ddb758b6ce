/*
 * Feeds record lines through the log reader and compares the CSV text made from the resulting runs
 * byte by byte, line ends included. The quoting of a single field is tested apart from the table,
 * since the table's own rows have nothing to quote.
 */
#include <gtest/gtest.h>

#include "chart/logic/Calendar.h"
#include "chart/logic/CsvExport.h"
#include "chart/logic/RecordParse.h"

using namespace chart;

TEST(Csv, OneRowPerRunWithCountsNotRates) {
    LogData data = readPlainLog(
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5\r\n"
        "Ann-Fri-06-15-2007-15:00:00-Grammar-Commas-12-20-0-0-1\r\n"
        "Ann-Mon-06-18-2007-09:00:00-Grammar-Commas-11-.12-.38-0-8\r\n"
        "Ann-Tue-06-19-2007-09:00:00-Grammar-Commas-11-1.96-.98-0-1.02\r\n"
        "Ann-Wed-06-20-2007-09:00:00-Grammar-Commas-11-15-3-0-.33\r\n");
    ASSERT_EQ(data.runs.size(), 5u);
    // A count is the rate times the minutes, rounded: 3.33 * 1.5 = 4.995 gives 5 and .38 * 8 =
    // 3.04 gives 3. Minutes keep their value, but .33 gains its leading zero.
    EXPECT_EQ(csvOf(data.runs),
              "Date,Corrects,Incorrects,Minutes,Decision\r\n"
              "2007-06-15,5,1,1.5,\r\n"
              "2007-06-15,20,0,1,\r\n"
              "2007-06-18,1,3,8,\r\n"
              "2007-06-19,2,1,1.02,\r\n"
              "2007-06-20,5,1,0.33,\r\n");
    // Without runs the header still stands, so the result is never an empty file.
    EXPECT_EQ(csvOf({}), "Date,Corrects,Incorrects,Minutes,Decision\r\n");
    // Every row of a flagged day says so.
    EXPECT_EQ(csvOf(data.runs, {dayNumber(2007, 6, 15), dayNumber(2007, 6, 20)}),
              "Date,Corrects,Incorrects,Minutes,Decision\r\n"
              "2007-06-15,5,1,1.5,due\r\n"
              "2007-06-15,20,0,1,due\r\n"
              "2007-06-18,1,3,8,\r\n"
              "2007-06-19,2,1,1.02,\r\n"
              "2007-06-20,5,1,0.33,due\r\n");
}

// The rows hold numbers, dates and "due" and never a name from the log, so no formula gets in;
// the numbers stay numbers (the log's reader takes no negative rate).
TEST(Csv, RowsHoldNoNameOfTheLog) {
    LogData data = readPlainLog(
        "=HYPERLINK(\"http://evil.example/\")-Fri-06-15-2007-14:03:22-=cmd|' /C calc'!A0-@SUM(1)-12-3.5-.5-0-2\r\n"
        "Ann-Fri-06-15-2007-14:05:00-Grammar-Commas-12--3.5-.5-0-2\r\n");
    ASSERT_EQ(data.runs.size(), 1u);
    // The doubled hyphen in the second line would make the rate -3.5, so that line is skipped and
    // counted.
    EXPECT_EQ(data.skipped, 1u);
    EXPECT_EQ(csvOf(data.runs), "Date,Corrects,Incorrects,Minutes,Decision\r\n2007-06-15,7,1,2,\r\n");
}

TEST(Csv, FieldsWithCommasQuotesOrLineEndsAreQuoted) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"Ann", "Ann"},
        {"", ""},
        {"Lee, Ann", "\"Lee, Ann\""},
        {"Ann \"Jo\"", "\"Ann \"\"Jo\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
    };
    // A quote inside a field is doubled and the field is then wrapped in quotes; other text, the
    // empty one included, passes unchanged.
    for (const Case& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}
