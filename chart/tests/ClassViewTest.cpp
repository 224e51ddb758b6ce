#include <gtest/gtest.h>

#include <filesystem>

#include "ClassSample.h"
#include "SampleLog.h"
#include "chart/logic/Calendar.h"
#include "chart/logic/ClassView.h"
#include "core/Settings.h"
#include "platform/testing/TempFolder.h"

using namespace chart;

namespace {
const std::string kKey = "VTR";
}  // namespace

TEST(ClassView, ThirtyLearnersGiveTheirRowsWithTheirOwnChartsFlags) {
    TempFolder t;
    std::vector<chart::testing::ExpectedRow> expected = chart::testing::writeClassFolder(t.path(), 30, kKey);
    ClassTable table = loadClass(t.path(), std::nullopt, kKey, 0, false);
    EXPECT_EQ(table.learners, 30u);
    EXPECT_TRUE(table.problems.empty());
    ASSERT_EQ(table.rows.size(), expected.size());  // 36: six learners with two units
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ClassRow& row = table.rows[i];
        const chart::testing::ExpectedRow& want = expected[i];
        SCOPED_TRACE(want.folder + " " + want.module + "/" + want.unit);
        EXPECT_EQ(row.folder.relative, want.folder);
        EXPECT_EQ(row.module, want.module);
        EXPECT_EQ(row.unit, want.unit);
        EXPECT_EQ(row.runs, want.runs);
        EXPECT_EQ(row.decision.has_value(), want.decisionDue);
        EXPECT_EQ(row.aimMetDay.has_value(), want.aimMet);
        EXPECT_EQ(row.learner, std::filesystem::path(want.folder).filename().string());

        // The learner's own chart, read on its own, says the same.
        LoadedLog log = loadLog(row.folder.path, false, kKey, {});
        auto index = findPair(pairsOf(log.data), row.module, row.unit);
        ASSERT_TRUE(index);
        ChartInput input = chartInputFor(log, pairsOf(log.data)[*index], std::nullopt, kKey, 0);
        ChartFacts facts = chartFacts(input);
        EXPECT_EQ(row.decision.has_value(), facts.decision.has_value());
        if (row.decision && facts.decision) {
            EXPECT_EQ(row.decision->sinceDay, facts.decision->sinceDay);
            EXPECT_EQ(row.decision->text, facts.decision->text);
        }
        EXPECT_EQ(row.aimMetDay, facts.aimMetDay);
        EXPECT_EQ(row.rightFactor.has_value(), facts.right.has_value());
        if (row.rightFactor && facts.right) {
            EXPECT_DOUBLE_EQ(*row.rightFactor, facts.right->weeklyFactor());
        }
        EXPECT_EQ(row.lastRunDay, input.points.back().day);
        EXPECT_DOUBLE_EQ(row.lastRight, input.points.back().run.rightPerMinute);
    }
    EXPECT_NE(classStatus(table).find("30 learners, 36 rows, 12 decisions due"), std::string::npos)
        << classStatus(table);
}

TEST(ClassView, CsvOfASmallFixedClass) {
    TempFolder t;
    const int monday = dayNumber(2026, 11, 2);
    using chart::testing::dailyLog;
    // Ann: flat for a week, no aim date: a decision since her seventh day.
    std::vector<chart::testing::DayCounts> ann(7, {20, 2});
    writeFile(t / "Ann", "");  // a file, not a learner's folder
    makeFolder(t / "Ann Lee");
    makeFolder(t / "Ann Lee/data");
    writeFile(t / "Ann Lee/data/record.txt", dailyLog("Ann, Lee", "Maths", "Facts", monday, ann));
    // Bo: at the aim of 20 three days running; names with a quote and a comma.
    makeFolder(t / "Bo");
    makeFolder(t / "Bo/data");
    writeFile(t / "Bo/data/record.txt",
              dailyLog("Bo \"B\"", "Reading", "Words, short", monday, {{18, 1}, {20, 1}, {21, 0}, {22, 1}}));
    // A folder without a log, and one whose data folder holds none: no learners.
    makeFolder(t / "empty");
    makeFolder(t / "Cy");
    makeFolder(t / "Cy/data");
    writeFile(t / "Cy/data/user.txt", "Cy\r\n 60 \r\n");

    ClassTable table = loadClass(t.path(), std::nullopt, kKey, 0, false);
    ASSERT_EQ(table.rows.size(), 2u);
    // Bo's aim comes from a note.
    writeFile(t / "Bo/data/chart.txt", "aim\tReading\tWords, short\t20\t2026-11-20\r\n");
    table = loadClass(t.path(), std::nullopt, kKey, 0, false);
    EXPECT_EQ(classCsv(table),
              "Learner,Folder,Module,Unit,Runs,Last run,Right per minute,Wrong per minute,Right celeration,"
              "Wrong celeration,Aim met,Decision due\r\n"
              "\"Ann, Lee\",Ann Lee,Maths,Facts,7,2026-11-08,20,2,x1.0,x1.0,,2026-11-08\r\n"
              "\"Bo \"\"B\"\"\",Bo,Reading,\"Words, short\",4,2026-11-05,22,1,,,2026-11-05,\r\n");
    EXPECT_EQ(classStatus(table), "2 learners, 2 rows, 1 decision due");
}

// A learner's name, a folder, a module or a unit a spreadsheet would run as a formula is written
// after a "'" and in quotes; the numbers and dates stay as they are (the log's reader takes no negative rate, so
// none of them begins with "-").
TEST(ClassView, CsvNamesASpreadsheetWouldRunAreWrittenAsText) {
    TempFolder t;
    makeFolder(t / "@Bo");
    makeFolder(t / "@Bo/data");
    writeFile(t / "@Bo/data/record.txt",
              chart::testing::dailyLog("=HYPERLINK(\"http://evil.example/\",\"Bo\")", "+Maths", "-Facts",
                                       dayNumber(2026, 11, 2), {{20, 2}, {24, 1}}));
    makeFolder(t / "Cy");
    makeFolder(t / "Cy/data");
    writeFile(t / "Cy/data/record.txt",
              chart::testing::dailyLog("'=1+1", "\tTabbed", "Plain", dayNumber(2026, 11, 2), {{5, 0}}));
    ClassTable table = loadClass(t.path(), std::nullopt, kKey, 0, false);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(classCsv(table),
              "Learner,Folder,Module,Unit,Runs,Last run,Right per minute,Wrong per minute,Right celeration,"
              "Wrong celeration,Aim met,Decision due\r\n"
              "\"'=HYPERLINK(\"\"http://evil.example/"
              "\"\",\"\"Bo\"\")\",\"'@Bo\",\"'+Maths\",\"'-Facts\",2,2026-11-03,24,1,,,,"
              "\r\n"
              "\"''=1+1\",Cy,\"'\tTabbed\",Plain,1,2026-11-02,5,0,,,,\r\n");
}

TEST(ClassView, LearnersFoldersAreFoundBelowTheClassFolder) {
    TempFolder t;
    auto learner = [&](const std::string& relative, const char* file = "record.txt") {
        std::filesystem::create_directories(t / relative + "/data");
        writeFile(t / relative + "/data/" + file, chart::testing::dailyLog("X", "M", "U", 20000, {{5, 1}}));
    };
    learner("b");
    learner("a/deeper/still");
    learner("a/c", "record.enc");
    learner("b/inside-a-learner");  // a learner's folder is not searched further
    learner("d/e/f/g/h/i/too deep");
    std::filesystem::create_directories(t / "links");
    std::filesystem::create_directory_symlink(t / "b", t / "links/to-b");  // not followed
    std::vector<LearnerFolder> found = findLearnerFolders(t.path());
    std::vector<std::string> names;
    for (const LearnerFolder& f : found) names.push_back(f.relative);
    EXPECT_EQ(names, (std::vector<std::string>{"a/c", "a/deeper/still", "b"}));
    EXPECT_EQ(found[2].path, t / "b");
    EXPECT_TRUE(findLearnerFolders(t / "no such folder").empty());
}

TEST(ClassView, ALogThatCannotBeReadIsSaid) {
    TempFolder t;
    std::filesystem::create_directories(t / "Ann/data/record.txt");  // a folder where the log should be
    std::filesystem::create_directories(t / "Bo/data");
    writeFile(t / "Bo/data/record.enc", "not a log\r\n");
    ClassTable table = loadClass(t.path(), std::nullopt, kKey, 0, false);
    // Ann has no file: no learner. Bo's log holds nothing to chart.
    EXPECT_EQ(table.learners, 1u);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.linesSkipped, 1u);
    EXPECT_EQ(classStatus(table), "1 learner, 0 rows; 1 line skipped as no record line");
}

TEST(ClassView, TheWindowsFolderCellLeavesOutTheLearnersNameTheCsvKeepsIt) {
    struct Case {
        const char* relative;
        const char* learner;
        const char* shown;
    } cases[] = {
        {"Ann", "Ann", ""},                       // the folder is the name
        {"4a/Ann", "Ann", "4a"},                  // the class folder above it stays
        {"school/4a/Ann", "Ann", "school/4a"},    //
        {"4a/ann-p", "Ann P.", "4a/ann-p"},       // a folder named otherwise is shown whole
        {"4a/Ann", "Anna", "4a/Ann"},             //
        {"4a/Jos\xC3\xA9", "Jos\xC3\xA9", "4a"},  // UTF-8 folder name, "José"
        {"4a/Jos\xE9", "Jos\xC3\xA9", "4a"},      // a Windows-1252 folder name, "José" too
        {"4a/\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "4a"},  // "Иван"
    };
    ClassTable table;
    for (const Case& c : cases) {
        ClassRow row;
        row.learner = c.learner;
        row.folder = {std::string("/class/") + c.relative, c.relative};
        row.module = "M";
        row.unit = "U";
        EXPECT_EQ(shownFolder(row), c.shown) << c.relative;
        EXPECT_EQ(classCells(row).at(1), c.relative);
        table.rows.push_back(row);
    }
    // The CSV is data: every row keeps its whole folder.
    std::string csv = classCsv(table);
    EXPECT_NE(csv.find("\r\nAnn,Ann,M,U,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\nAnn,4a/Ann,M,U,"), std::string::npos) << csv;
}
