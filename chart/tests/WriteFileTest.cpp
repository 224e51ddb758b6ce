#include "chart/logic/WriteFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/testing/TempFolder.h"

namespace {

// An export cut short (the log changed while the CSV of every run read it again) keeps the file
// that was there and leaves nothing beside it; a whole one takes its place.
TEST(WriteFile, AnExportCutShortKeepsTheFileThatWasThere) {
    TempFolder dir;
    const std::string path = dir / "runs.csv";
    writeFile(path, "the table before\r\n");
    const bool cut = chart::writeFileFrom(path, [](std::ostream& out) {
        out << "Date,Corrects\r\n2026-12-01,";
        return false;
    });
    EXPECT_FALSE(cut);
    EXPECT_EQ(readFile(path), "the table before\r\n");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"runs.csv"});

    ASSERT_TRUE(chart::writeFileFrom(path, [](std::ostream& out) { return static_cast<bool>(out << "whole\r\n"); }));
    EXPECT_EQ(readFile(path), "whole\r\n");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"runs.csv"});
}

TEST(WriteFile, ANewExportHasThePermissionsTheUmaskGives) {
    TempFolder dir;
    const mode_t old = ::umask(022);
    const bool made = chart::writeFileBytes(dir / "chart.svg", "<svg/>");
    ::umask(old);
    ASSERT_TRUE(made);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "chart.svg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(WriteFile, AFolderThatIsNotThereIsRefused) {
    TempFolder dir;
    EXPECT_FALSE(chart::writeFileBytes(dir / "missing/chart.svg", "<svg/>"));
}

}  // namespace
