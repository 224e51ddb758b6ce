/*
 * Checks two committed learner folders byte for byte against their generators, then reads them the
 * way the chart does: loadLog gives the records, pairsOf the module and unit pairs, chartInputFor
 * one pair's points, and chartFacts the labels, phases and flags. The reading tests use the files
 * on disk, so a change in a generator reaches them only once the fixtures are renewed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SampleLog.h"
#include "chart/logic/Calendar.h"
#include "chart/logic/Content.h"
#include "chart/logic/Document.h"
#include "chart/logic/Runs.h"
#include "chart/logic/Scene.h"
#include "core/Settings.h"

using namespace chart;

namespace {
const std::string kSampleFolder = std::string(VANTARO_FIXTURES) + "/sample";
const std::string kContentFolder = std::string(VANTARO_FIXTURES) + "/content";
}  // namespace

// The committed sample log is the generator's output (the README picture is drawn from it).
TEST(SampleLog, CommittedFixtureIsTheGeneratorsOutput) {
    auto bytes = readFileBytes(kSampleFolder + "/data/record.txt");
    std::string generated = chart::testing::sampleRecordLog();
    if (!bytes || *bytes != generated) {
        std::filesystem::create_directories(VANTARO_RENDER_DIR);
        // Binary mode keeps the generator's "\r\n" as it is; text mode on Windows would write
        // "\r\r\n". The fixture itself is left alone and the test still fails.
        std::ofstream(std::string(VANTARO_RENDER_DIR) + "/record.txt", std::ios::binary) << generated;
    }
    EXPECT_TRUE(bytes && *bytes == generated) << "fresh output written to the render folder";
}

TEST(SampleLog, ReadsWithTheTornLineCounted) {
    ContentInfo content = readContent(kContentFolder, cipherKeySetting());
    LoadedLog log = loadLog(kSampleFolder, false, cipherKeySetting(), content.known);
    ASSERT_EQ(log.problem, "");
    EXPECT_FALSE(log.enciphered);
    // The generator leaves the line end off one record, so two records share a line and the count
    // is 1, not 2.
    EXPECT_EQ(log.data.skipped, 1u);
    std::vector<Pair> pairs = pairsOf(log.data);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].module, "Grammar");
    EXPECT_EQ(pairs[0].unit, "Commas");
    EXPECT_EQ(pairs[1].module, "Maths");
    EXPECT_EQ(pairs[1].unit, "Times-tables");
    // Hyphens also separate the fields of a record, so "Mary-Jane" and "Times-tables" show that
    // names holding one are still read whole.
    EXPECT_EQ(log.data.pairs[0].user, "Mary-Jane");
    EXPECT_NE(statusLine(log).find("1 line skipped"), std::string::npos) << statusLine(log);
}

// The celeration the chart prints is the one the sample was built with.
TEST(SampleLog, CelerationLabelsMatchTheConstruction) {
    ContentInfo content = readContent(kContentFolder, cipherKeySetting());
    LoadedLog log = loadLog(kSampleFolder, false, cipherKeySetting(), content.known);
    ChartInput input = chartInputFor(log, pairsOf(log.data)[0], content, cipherKeySetting(), 0);
    ASSERT_TRUE(input.aim);
    EXPECT_DOUBLE_EQ(*input.aim, 40);
    ChartFacts facts = chartFacts(input);
    ASSERT_TRUE(facts.right && facts.wrong);
    // The generator rounds each day's best to whole answers (day 1: 16.95 becomes 17), so the
    // fitted factor only comes near 1.5.
    EXPECT_NEAR(facts.right->weeklyFactor(), chart::testing::kSampleRightFactor, 0.03);
    EXPECT_NEAR(facts.wrong->weeklyFactor(), chart::testing::kSampleWrongFactor, 0.03);
    EXPECT_EQ(facts.rightLabel, "x1.5 per week");
    EXPECT_EQ(facts.wrongLabel, "/1.5 per week");
    // Together these three pin the start to the Sunday on or before the first point: points from
    // Monday, Oct 5 give Oct 4.
    EXPECT_EQ(weekdayOf(facts.startDay), 0);
    EXPECT_LE(facts.startDay, input.points.front().day);
    EXPECT_GT(facts.startDay + 7, input.points.front().day);
}

namespace {
const std::string kDecideFolder = std::string(VANTARO_FIXTURES) + "/decide";
}  // namespace

// The committed learner folder that calls for a decision is the generator's output too (the
// README's window picture shows it).
TEST(DecideSample, CommittedFixtureIsTheGeneratorsOutput) {
    struct File {
        const char* name;
        std::string generated;
    } files[] = {{"record.txt", chart::testing::decideRecordLog()}, {"chart.txt", chart::testing::decideChartNotes()}};
    // EXPECT rather than ASSERT in the loop, so one run compares both files and writes out each
    // one that differs.
    for (const File& f : files) {
        auto bytes = readFileBytes(kDecideFolder + "/data/" + f.name);
        if (!bytes || *bytes != f.generated) {
            std::filesystem::create_directories(std::string(VANTARO_RENDER_DIR) + "/decide/data");
            std::ofstream(std::string(VANTARO_RENDER_DIR) + "/decide/data/" + f.name, std::ios::binary) << f.generated;
        }
        EXPECT_TRUE(bytes && *bytes == f.generated) << f.name << ": fresh output written to the render folder";
    }
}

TEST(DecideSample, TheThirdDayBelowTheLineIsFlagged) {
    LoadedLog log = loadLog(kDecideFolder, false, cipherKeySetting(), {});
    ASSERT_EQ(log.problem, "");
    std::vector<Pair> pairs = pairsOf(log.data);
    ASSERT_EQ(pairs.size(), 1u);
    // No content is passed, so the aim day expected below has to come from the folder's chart
    // notes.
    ChartFacts facts = chartFacts(chartInputFor(log, pairs[0], std::nullopt, cipherKeySetting(), 0));
    // The notes name one phase; the days before it make up the other, at index 0.
    ASSERT_EQ(facts.phases.size(), 2u);
    EXPECT_EQ(facts.phases[1].label, "Timed practice");
    EXPECT_EQ(facts.aimDay, dayNumber(2026, 12, 11));
    // The baseline fell below its line too, and the change of practice came after that flag.
    EXPECT_EQ(facts.flaggedDays, (std::vector<int>{dayNumber(2026, 11, 10), dayNumber(2026, 12, 2)}));
    ASSERT_TRUE(facts.decision);
    EXPECT_EQ(facts.decision->text, "Decision due since Dec 2: 3 days below the aim line");
    // The best day reaches 25 right a minute, short of the aim of 40.
    EXPECT_FALSE(facts.aimMetDay);
}
