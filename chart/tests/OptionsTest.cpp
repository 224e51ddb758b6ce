#include <gtest/gtest.h>

#include "chart/logic/Options.h"

using namespace chart;

TEST(Options, ReadsTheCommandLine) {
    Options o = parseOptions({"/d", "--content", "/c", "--png", "a.png", "--svg", "a.svg", "--csv", "a.csv", "--module",
                              "Grammar", "--unit", "Full-stops", "--fit-days", "14", "--enciphered"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.dataFolder, "/d");
    EXPECT_EQ(o.contentFolder, "/c");
    EXPECT_EQ(o.png, "a.png");
    EXPECT_EQ(o.svg, "a.svg");
    EXPECT_EQ(o.csv, "a.csv");
    EXPECT_EQ(o.module, "Grammar");
    EXPECT_EQ(o.unit, "Full-stops");
    EXPECT_EQ(o.fitDays, 14);
    EXPECT_TRUE(o.enciphered);
    EXPECT_TRUE(o.headless());
    Options none = parseOptions({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.headless());
    EXPECT_FALSE(none.module);
    EXPECT_EQ(none.fitDays, 0);
    EXPECT_EQ(parseOptions({"--module", ""}).module, "");  // an empty module name is a name
    EXPECT_TRUE(parseOptions({"--version"}).version);
    EXPECT_FALSE(none.version);
}

TEST(Options, SaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--png"}, "--png needs a value"},
        {{"--fit-days", "6"}, "--fit-days needs a whole number of at least 7"},
        {{"--fit-days", "7x"}, "--fit-days needs a whole number of at least 7"},
        {{"--colour"}, "unknown option --colour"},
        {{"a", "b"}, "more than one data folder given (a, b)"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseOptions(c.args).error, c.error);
}
