// The chart reads a record log as a stream: its memory stays far below the log's size, for the
// CSV of every run and for the class table alike. A test of the built program, as a child, on a
// log whose runs are out of time order, so the CSV of every run reads it more than once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

#include "BigLog.h"
#include "platform/testing/TempFolder.h"

namespace {
constexpr std::size_t kLogBytes = std::size_t(240) << 20;
constexpr long kCeilingKilobytes = 200L * 1024;
}  // namespace

TEST(MemoryCeiling, ABigLogIsReadAsAStream) {
    TempFolder t;
    makeFolder(t / "Ann");
    makeFolder(t / "Ann/data");
    const std::size_t runs = chart::testing::writeBigLog(t / "Ann/data/record.txt", kLogBytes, true);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::size_t csvLines;
    } cases[] = {
        {"every run", {VANTARO_CHART_EXE, t / "Ann", "--csv", t / "runs.csv"}, runs + 1},
        {"the class table", {VANTARO_CHART_EXE, "--class", t.path(), "--csv", t / "class.csv"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart::testing::ChildEnd end = chart::testing::runMeasured(c.args);
        ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
        EXPECT_EQ(WEXITSTATUS(end.status), 0);
        EXPECT_GT(end.peakKilobytes, 0);
        EXPECT_LT(end.peakKilobytes, kCeilingKilobytes) << "of a log of " << (kLogBytes >> 20) << " MB";
        EXPECT_EQ(chart::testing::linesOf(c.args.back()), c.csvLines);
    }
}
