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
