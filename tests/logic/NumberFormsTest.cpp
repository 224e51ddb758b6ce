/*
 * Fixes the texts that numbers are written as, and how text is read back into numbers. The writing
 * side is one value in several forms, differing in blanks, in the zero before the point and in the
 * decimal sign. The reading side has a lenient reader that takes the number a text begins with,
 * and a strict one that wants nothing after it.
 */
#include <gtest/gtest.h>

#include "files/NumberForms.h"
#include "platform/ProgramError.h"

namespace {
// For 0.5 the forms are " .5", " .5 ", ".5" and "0.5": a blank stands where a minus would, the
// file form adds one behind, the log form drops both, and the box form puts a zero before the
// point.
struct FormCase {
    double value;
    const char* plain;
    const char* file;
    const char* log;
    const char* box;
};

const FormCase kForms[] = {
    {15, " 15", " 15 ", "15", "15"},
    {-1, "-1", "-1 ", "-1", "-1"},
    {0.5, " .5", " .5 ", ".5", "0.5"},
    {-0.5, "-.5", "-.5 ", "-.5", "-0.5"},
    {0, " 0", " 0 ", "0", "0"},
    {1.5, " 1.5", " 1.5 ", "1.5", "1.5"},
    {3.33, " 3.33", " 3.33 ", "3.33", "3.33"},
    {0.67, " .67", " .67 ", ".67", "0.67"},
    {10, " 10", " 10 ", "10", "10"},
    {1500, " 1500", " 1500 ", "1500", "1500"},
    {1.0 / 3.0, " .333333333333333", " .333333333333333 ", ".333333333333333", "0.333333333333333"},
};
}  // namespace

TEST(NumberForms, EachFormOfTheTable) {
    for (const auto& c : kForms) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(plainNumber(c.value), c.plain);
        EXPECT_EQ(fileNumber(c.value), c.file);
        EXPECT_EQ(logNumber(c.value), c.log);
        EXPECT_EQ(minutesBoxNumber(c.value), c.box);
    }
}

TEST(NumberForms, LocaleFormUsesTheLocaleSignAndAZeroBeforeIt) {
    EXPECT_EQ(localeNumber(0.5, ','), "0,5");
    EXPECT_EQ(localeNumber(0.5, '.'), "0.5");
    EXPECT_EQ(localeNumber(3.33, ','), "3,33");
    EXPECT_EQ(localeNumber(2, ','), "2");
    EXPECT_EQ(localeNumber(12.5, ','), "12,5");
    EXPECT_EQ(localeNumber(0, ','), "0");
}

// 0.125 is 12.5 hundredths and goes down to 12, while 0.375 is 37.5 and goes up to 38.
TEST(NumberForms, RoundingTakesAHalfToTheEvenNeighbour) {
    struct {
        double in, out;
    } cases[] = {
        {1.0 / 8.0, 0.12},   {3.0 / 8.0, 0.38},   {5.0 / 1.5, 3.33}, {1.0 / 1.5, 0.67},
        {20.0 / 60.0, 0.33}, {61.0 / 60.0, 1.02}, {10.0, 10.0},      {0.125 + 1, 1.12},
        {2.5, 2.5},          {-0.125, -0.12},     {0.005, 0.0},      {0.015, 0.02},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundTwoDecimals(c.in), c.out) << c.in;
}

// Reading stops at the first character that cannot continue the number: "1,5" gives 1, and "7e"
// gives 7 because no exponent digits follow. Text without a number gives 0.
TEST(NumberForms, LeadingNumberOfAText) {
    struct {
        const char* text;
        double value;
    } cases[] = {
        {"2.5 min", 2.5},    {"", 0},      {"abc", 0}, {"   15 ", 15},   {" -1 ", -1}, {" .5 ", 0.5},
        {"30 a minute", 30}, {"1.5", 1.5}, {"+4x", 4}, {"-", 0},         {".", 0},     {"1e2", 100},
        {"7e", 7},           {"1,5", 1},   {"\t3", 3}, {"12.5.6", 12.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberForms, AHugeLeadingNumberIsAnOverflowNotInfinity) {
    try {
        leadingNumber("1e999");
        // Reached only if nothing was thrown. A value too small, unlike one too large, is no error
        // and becomes 0.
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_DOUBLE_EQ(leadingNumber("1e-999"), 0.0);
}

TEST(NumberForms, WholeNumberRefusesTrailingText) {
    EXPECT_EQ(parseWholeNumber("7"), 7.0);
    EXPECT_EQ(parseWholeNumber("-12"), -12.0);
    EXPECT_FALSE(parseWholeNumber("7a"));
    EXPECT_FALSE(parseWholeNumber(""));
    EXPECT_FALSE(parseWholeNumber("abc"));
}
