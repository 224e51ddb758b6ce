#include <gtest/gtest.h>

#include "chart/logic/Calendar.h"
#include "chart/logic/Options.h"

using namespace chart;

TEST(Options, ReadsTheCommandLine) {
    // The list starts at the first real argument, with no program name before it; the bare "/d"
    // becomes the data folder.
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
    // No module given is kept apart from an empty one: here the field holds no value, while the
    // empty name below does count as a value.
    EXPECT_FALSE(none.module);
    // 0 can stand for "not given" because a typed value below 7 is refused.
    EXPECT_EQ(none.fitDays, 0);
    EXPECT_EQ(parseOptions({"--module", ""}).module, "");  // an empty module name is a name
    EXPECT_TRUE(parseOptions({"--version"}).version);
    EXPECT_FALSE(none.version);
}

TEST(Options, SaysWhatIsWrong) {
    // 6 is just under the minimum, and "7x" begins with an allowed number, so the whole text has
    // to read as a number, not just its start.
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

TEST(Options, NotesExportsAndTheClassView) {
    Options o = parseOptions({"/d", "--module", "G", "--unit", "C", "--add-phase", "2026-11-12", "Timed practice",
                              "--set-aim", "2.5", "2026-12-04"});
    EXPECT_EQ(o.error, "");
    // Stops the test here if either is absent, since the lines below dereference both.
    ASSERT_TRUE(o.addPhase && o.setAim);
    EXPECT_EQ(o.addPhase->day, dayNumber(2026, 11, 12));
    EXPECT_EQ(o.addPhase->label, "Timed practice");
    EXPECT_DOUBLE_EQ(o.setAim->rate, 2.5);
    EXPECT_EQ(o.setAim->day, dayNumber(2026, 12, 4));
    EXPECT_TRUE(o.writesNotes());
    // Changing the notes does not by itself make a run headless, whereas the export options do.
    EXPECT_FALSE(o.headless());

    Options pdf = parseOptions({"/d", "--pdf", "a.pdf", "--csv", "a.csv", "--csv-best-of-day"});
    EXPECT_EQ(pdf.error, "");
    EXPECT_EQ(pdf.pdf, "a.pdf");
    EXPECT_TRUE(pdf.csvBestOfDay);
    EXPECT_TRUE(pdf.headless());
    Options cls = parseOptions({"--class", "/school/4a", "--csv", "c.csv", "--fit-days", "14"});
    EXPECT_EQ(cls.error, "");
    EXPECT_EQ(cls.classFolder, "/school/4a");
}

TEST(Options, NotesAndTheClassViewSayWhatIsWrong) {
    // Several rows also lack --module and --unit yet expect the complaint about the value, so a
    // bad value must be reported before a missing pair. Rates fail in two ways: 0 is no rate at
    // all, while 0.00001 is a number below the 0.0001 the notes can hold.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"/d", "--add-phase", "2026-11-12"}, "--add-phase needs a date (YYYY-MM-DD) and a label"},
        {{"/d", "--add-phase", "2026-11-31", "X", "--module", "G", "--unit", "C"},
         "--add-phase needs a date as YYYY-MM-DD, not 2026-11-31"},
        {{"/d", "--add-phase", "2026-11-12", "", "--module", "G", "--unit", "C"}, "--add-phase needs a label"},
        {{"/d", "--add-phase", "2026-11-12", "a\tb", "--module", "G", "--unit", "C"},
         "the label holds a tab, which chart.txt cannot hold"},
        {{"/d", "--set-aim", "0", "2026-12-04"}, "--set-aim needs a rate above 0 (as 40 or 2.5), not 0"},
        {{"/d", "--set-aim", "40", "Dec 4"}, "--set-aim needs a date as YYYY-MM-DD, not Dec 4"},
        {{"/d", "--set-aim", "99999999999999999999", "2026-12-01"},
         "--set-aim needs a rate the chart notes can hold (from 0.0001 to 999999999999999, with at most 15 "
         "significant digits), not 99999999999999999999"},
        {{"/d", "--set-aim", "0.00001", "2026-12-01"},
         "--set-aim needs a rate the chart notes can hold (from 0.0001 to 999999999999999, with at most 15 "
         "significant digits), not 0.00001"},
        {{"/d", "--set-aim", "40", "2026-12-04", "--module", "G"},
         "--add-phase and --set-aim need --module and --unit"},
        {{"--set-aim", "40", "2026-12-04", "--module", "G", "--unit", "C"},
         "--add-phase and --set-aim need the data folder"},
        {{"/d", "--csv-best-of-day"}, "--csv-best-of-day needs --csv FILE"},
        {{"/d", "--class", "/c"}, "--class takes no data folder (/d)"},
        {{"--class", "/c", "--png", "a.png"},
         "--class writes only --csv; --png, --svg, --pdf, --csv-best-of-day, --module, --unit, --add-phase and "
         "--set-aim are for one learner"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseOptions(c.args).error, c.error);
}

TEST(Options, FramesCsvForOneUnitOrTheClass) {
    Options one = parseOptions({"/d", "--module", "Maths", "--unit", "Add", "--frames-csv", "f.csv"});
    EXPECT_EQ(one.error, "");
    EXPECT_EQ(one.framesCsv, "f.csv");
    EXPECT_TRUE(one.headless());
    Options both = parseOptions({"--class", "/c", "--csv", "a.csv", "--frames-csv", "f.csv"});
    EXPECT_EQ(both.error, "");
    EXPECT_EQ(both.framesCsv, "f.csv");
    EXPECT_EQ(parseOptions({"/d", "--frames-csv", "f.csv"}).error,
              "--frames-csv needs --module and --unit (or --class FOLDER)");
    EXPECT_EQ(parseOptions({"/d", "--module", "Maths", "--frames-csv", "f.csv"}).error,
              "--frames-csv needs --module and --unit (or --class FOLDER)");
    EXPECT_EQ(parseOptions({"/d", "--frames-csv"}).error, "--frames-csv needs a value");
    EXPECT_NE(
        parseOptions({"/d", "--module", "M", "--unit", "U", "--set-aim", "20", "2026-12-01", "--frames-csv", "f.csv"})
            .error,
        "");
}
