/*
 * Checks how run records are grouped into module and unit pairs, put in time order and reduced to
 * one best run a day. The early tests take each step alone with small hand-made lists. The last
 * one feeds the same runs one by one into a summary and requires the result that grouping, sorting
 * and reducing the full list gives, for many orders of the log.
 */
#include <gtest/gtest.h>

#include "chart/logic/Runs.h"

using namespace chart;

namespace {
// Month, year and length are fixed, so day and second alone decide the time order. The user stays
// empty unless a test sets it.
RunRecord run(const char* module, const char* unit, int day, int second, double right, double wrong) {
    RunRecord r;
    r.module = module;
    r.unit = unit;
    r.year = 2026;
    r.month = 10;
    r.day = day;
    r.secondOfDay = second;
    r.rightPerMinute = right;
    r.wrongPerMinute = wrong;
    r.minutes = 1;
    return r;
}
}  // namespace

TEST(Runs, PairsInOrderOfFirstRun) {
    std::vector<RunRecord> runs = {run("B", "x", 1, 0, 1, 0), run("A", "y", 1, 0, 1, 0), run("B", "x", 2, 0, 1, 0),
                                   run("A", "x", 3, 0, 1, 0)};
    // B/x comes first because its run does, not by name. A/y and A/x stay separate, as module and
    // unit must both match.
    std::vector<Pair> pairs = pairsOf(runs);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].module + "/" + pairs[0].unit, "B/x");
    EXPECT_EQ(pairs[0].runs, 2u);
    EXPECT_EQ(pairs[1].module + "/" + pairs[1].unit, "A/y");
    EXPECT_EQ(pairs[2].module + "/" + pairs[2].unit, "A/x");
    // A name not given fits any pair, and the first fitting pair wins: module A alone finds A/y at
    // 1, and unit x alone finds B/x at 0 rather than A/x at 2.
    EXPECT_EQ(findPair(pairs, std::nullopt, std::nullopt), 0u);
    EXPECT_EQ(findPair(pairs, std::string("A"), std::string("x")), 2u);
    EXPECT_EQ(findPair(pairs, std::string("A"), std::nullopt), 1u);
    EXPECT_EQ(findPair(pairs, std::nullopt, std::string("x")), 0u);
    EXPECT_FALSE(findPair(pairs, std::string("A"), std::string("z")));
}

TEST(Runs, RunsOfAPairInDateAndTimeOrder) {
    std::vector<RunRecord> runs = {run("A", "x", 5, 100, 1, 0), run("A", "x", 3, 200, 2, 0), run("B", "x", 4, 0, 9, 0),
                                   run("A", "x", 3, 100, 3, 0), run("A", "x", 3, 100, 4, 0)};
    // The run of module B is dropped, and the day is compared before the second: day 3 at 100, 100
    // and 200, then day 5.
    std::vector<RunRecord> a = runsOf(runs, "A", "x");
    ASSERT_EQ(a.size(), 4u);
    EXPECT_DOUBLE_EQ(a[0].rightPerMinute, 3);  // same second: log order kept
    EXPECT_DOUBLE_EQ(a[1].rightPerMinute, 4);
    EXPECT_DOUBLE_EQ(a[2].rightPerMinute, 2);
    EXPECT_DOUBLE_EQ(a[3].rightPerMinute, 1);
}

TEST(Runs, BestOfDayIsMostRightThenFewestWrongThenEarliest) {
    // A full tie goes to the run that stands first in the list given, so the third case expects
    // second 30 although 10 is earlier in the day. On a list already in time order, first in the
    // list is also earliest.
    struct Case {
        const char* what;
        std::vector<RunRecord> runs;
        double right, wrong;
        int second;
    } cases[] = {
        {"most right wins",
         {run("A", "x", 1, 10, 5, 0), run("A", "x", 1, 20, 9, 6), run("A", "x", 1, 30, 7, 0)},
         9,
         6,
         20},
        {"equal right: fewest wrong",
         {run("A", "x", 1, 10, 9, 3), run("A", "x", 1, 20, 9, 1), run("A", "x", 1, 30, 9, 2)},
         9,
         1,
         20},
        {"all equal: earliest", {run("A", "x", 1, 30, 9, 1), run("A", "x", 1, 10, 9, 1)}, 9, 1, 30},
        {"one run", {run("A", "x", 1, 10, 0, 4)}, 0, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DayPoint> points = bestOfDay(c.runs);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_DOUBLE_EQ(points[0].run.rightPerMinute, c.right);
        EXPECT_DOUBLE_EQ(points[0].run.wrongPerMinute, c.wrong);
        EXPECT_EQ(points[0].run.secondOfDay, c.second);
        // The count covers all runs of the day, not just the one chosen.
        EXPECT_EQ(points[0].runsThatDay, c.runs.size());
    }
}

TEST(Runs, OnePointPerDaySortedByDay) {
    std::vector<RunRecord> runs = {run("A", "x", 9, 0, 1, 0), run("A", "x", 2, 0, 3, 0), run("A", "x", 9, 50, 2, 0),
                                   run("A", "x", 4, 0, 5, 0)};
    // The days 9, 2, 9, 4 come out as 2, 4, 9, giving gaps of 2 and 5. Day 9 keeps its better run
    // although its two runs are not neighbours in the list.
    std::vector<DayPoint> points = bestOfDay(runs);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].day - points[0].day, 2);
    EXPECT_EQ(points[2].day - points[1].day, 5);
    EXPECT_DOUBLE_EQ(points[2].run.rightPerMinute, 2);
}

namespace {
// Writes each point as day, run count, user and second. Users are unique in the test below, so
// equal texts mean that the very same run won, even among ties.
std::string pointsText(const std::vector<DayPoint>& points) {
    std::string s;
    for (const DayPoint& p : points)
        s += std::to_string(p.day) + ":" + std::to_string(p.runsThatDay) + ":" + p.run.user + "@" +
             std::to_string(p.run.secondOfDay) + " ";
    return s;
}
}  // namespace

// Runs taken one at a time in any order of time give each pair the points, the run count and the
// latest user that its runs in date and time order give.
TEST(Runs, HistoryTakenInLogOrderIsTheSortedRunsOwn) {
    std::vector<RunRecord> runs;
    int n = 0;
    for (int day = 1; day <= 4; ++day)
        for (int second : {10, 10, 30, 50}) {
            // Ties on purpose: equal rates in the same second and in different seconds.
            RunRecord r = run(n % 3 ? "A" : "B", "x", day, second, (n * 7) % 3, (n * 5) % 2);
            // The number rises only after it has set the pair and rates. Run 4 belongs to A, with
            // 28 % 3 = 1 right and 20 % 2 = 0 wrong, and is named u4.
            r.user = "u" + std::to_string(n++);
            runs.push_back(r);
        }
    unsigned seed = 11;
    for (int shuffle = 0; shuffle < 40; ++shuffle) {
        SCOPED_TRACE(shuffle);
        std::vector<RunRecord> logOrder = runs;
        // Round 0 keeps the time order; later rounds shuffle a fresh copy.
        if (shuffle > 0)
            for (std::size_t i = logOrder.size(); i > 1; --i) {
                // The fixed seed repeats the same orders on each test run. Unsigned overflow
                // simply wraps, and the upper bits are used because the low bits of such a
                // generator repeat quickly.
                seed = seed * 1103515245u + 12345u;
                std::swap(logOrder[i - 1], logOrder[(seed >> 16) % i]);
            }
        LogSummary summary;
        for (const RunRecord& r : logOrder) summary.add(r);
        EXPECT_EQ(summary.runs, logOrder.size());
        std::vector<Pair> pairs = pairsOf(logOrder), summed = pairsOf(summary);
        ASSERT_EQ(summed.size(), pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_EQ(summed[i].module, pairs[i].module);
            EXPECT_EQ(summed[i].runs, pairs[i].runs);
            // Runs in the same second keep their log order when sorted, so the expected winner of
            // a tie can change with the shuffle, and the summary has to follow it.
            std::vector<RunRecord> sorted = runsOf(logOrder, pairs[i].module, pairs[i].unit);
            const PairHistory* history = summary.find(pairs[i].module, pairs[i].unit);
            ASSERT_TRUE(history);
            EXPECT_EQ(pointsText(history->points()), pointsText(bestOfDay(sorted)));
            EXPECT_EQ(history->user, sorted.back().user);
            // Only the unshuffled round is sure to be in time order. A shuffled pair may be so by
            // chance, so nothing is expected there.
            if (shuffle == 0) {
                EXPECT_TRUE(history->inTimeOrder);
            }
        }
    }
    // A pair never added is answered with a null pointer.
    EXPECT_FALSE(LogSummary().find("A", "x"));
}
