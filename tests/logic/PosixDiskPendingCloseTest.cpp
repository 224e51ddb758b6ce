#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "platform/PendingClose.h"
#include "platform/PosixDisk.h"
#include "platform/ProcessEnd.h"
#include "platform/ProgramError.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Replacements.h"

namespace {

class PosixDiskPendingClose : public ::testing::Test {
protected:
    TempFolder dir;
    std::optional<PosixDisk> disk{std::in_place};

    std::string user() const { return dir / "user.txt"; }
    // The user file replaced by a new one whose close has begun.
    int replaceUserFile(const std::string& name) {
        int f = disk->open(user(), OpenMode::Output);
        disk->writeLine(f, name);
        return disk->beginClose(f);
    }
    void SetUp() override { writeFile(user(), "Old\r\n"); }
};

}  // namespace

TEST_F(PosixDiskPendingClose, TheNewContentIsTheFileAtTheFinish) {
    int ticket = replaceUserFile("New");
    EXPECT_NE(ticket, 0);
    disk->finishClose(ticket);
    EXPECT_EQ(readFile(user()), "New\r\n");
    EXPECT_TRUE(replacementsIn(dir.path()).empty());
    disk->finishClose(ticket);  // finished already: nothing more happens
    EXPECT_EQ(readFile(user()), "New\r\n");
}

// Once begun, the close has taken the file out of the open ones: its number is free, and a
// close-all of the other files neither commits nor fails it.
TEST_F(PosixDiskPendingClose, TheFileIsNoLongerOpen) {
    int f = disk->open(user(), OpenMode::Output);
    disk->writeLine(f, "New");
    int other = disk->open(dir / "log.txt", OpenMode::Append);
    int ticket = disk->beginClose(f);
    EXPECT_EQ(errorOf([&] { disk->writeLine(f, "more"); }), 52);
    disk->closeAll();
    EXPECT_EQ(errorOf([&] { disk->writeLine(other, "x"); }), 52);
    disk->finishClose(ticket);
    EXPECT_EQ(readFile(user()), "New\r\n");
}

// Whatever opens the path next meets the new file, and a second replacement does not write
// into the temporary file of the first.
TEST_F(PosixDiskPendingClose, OpeningThePathAgainFinishesItFirst) {
    struct Case {
        OpenMode mode;
        const char* after;  // the file after the second open's own work
    } cases[] = {
        {OpenMode::Input, "New\r\n"},
        {OpenMode::Output, "Newer\r\n"},
        {OpenMode::Append, "New\r\nNewer\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        writeFile(user(), "Old\r\n");
        int ticket = replaceUserFile("New");
        int f = disk->open(user(), c.mode);
        if (c.mode == OpenMode::Input) {
            EXPECT_EQ(disk->readLine(f), "New");
        } else {
            disk->writeLine(f, "Newer");
        }
        disk->close(f);
        disk->finishClose(ticket);  // finished by the open: changes nothing
        EXPECT_EQ(readFile(user()), c.after);
    }
}

// The new content cannot become the file (a folder has taken the file's place since it was
// opened): the finish says so, and no temporary file is left behind.
TEST_F(PosixDiskPendingClose, AFailedCloseIsReportedAtTheFinish) {
    int f = disk->open(user(), OpenMode::Output);
    disk->writeLine(f, "New");
    ASSERT_EQ(::unlink(user().c_str()), 0);
    makeFolder(user());
    writeFile(user() + "/inside.txt", "x");
    int ticket = disk->beginClose(f);
    EXPECT_EQ(errorOf([&] { disk->finishClose(ticket); }), 75);
    EXPECT_TRUE(replacementsIn(dir.path()).empty());
    EXPECT_EQ(readFile(user() + "/inside.txt"), "x");
}

TEST_F(PosixDiskPendingClose, FilesNotBeingReplacedCloseAtOnce) {
    int f = disk->open(user(), OpenMode::Input);
    EXPECT_EQ(disk->beginClose(f), 0);
    EXPECT_EQ(errorOf([&] { disk->readLine(f); }), 52);
    int a = disk->open(dir / "log.txt", OpenMode::Append);
    disk->writeLine(a, "line");
    EXPECT_EQ(disk->beginClose(a), 0);
    EXPECT_EQ(errorOf([&] { disk->writeLine(a, "x"); }), 52);
    EXPECT_EQ(errorOf([&] { disk->beginClose(a); }), 52);
}

// A close begun is a replacement asked for: the disk's end does not drop it.
TEST_F(PosixDiskPendingClose, TheDisksEndFinishesWhatIsPending) {
    replaceUserFile("New");
    disk.reset();
    EXPECT_EQ(readFile(user()), "New\r\n");
    EXPECT_TRUE(replacementsIn(dir.path()).empty());
}

TEST_F(PosixDiskPendingClose, PendingCloseFinishesAtTheLatestOutOfScope) {
    {
        int f = disk->open(user(), OpenMode::Output);
        disk->writeLine(f, "New");
        PendingClose pending(*disk, f);
    }
    EXPECT_EQ(readFile(user()), "New\r\n");
    EXPECT_TRUE(replacementsIn(dir.path()).empty());
}

// A moved pending close is finished once, by its new owner.
TEST(PendingClose, FinishesOnceWhereverItIsMoved) {
    struct CountingDisk : TempFolder, PosixDisk {
        int finishes = 0;
        void finishClose(int ticket) override {
            ++finishes;
            PosixDisk::finishClose(ticket);
        }
    } disk;
    int f = disk.open(disk / "a.txt", OpenMode::Output);
    {
        PendingClose pending(disk, f);
        PendingClose moved = std::move(pending);
        // The moved-from close is used on purpose: it must do nothing.
        pending.finish();  // NOLINT(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
        EXPECT_EQ(disk.finishes, 0);
        PendingClose assigned;
        assigned = std::move(moved);
        assigned.finish();
        EXPECT_EQ(disk.finishes, 1);
    }
    EXPECT_EQ(disk.finishes, 1);
    EXPECT_TRUE(pathExists(disk / "a.txt"));
}

// The program's end waits for a replacement being flushed instead of leaving it half done.
TEST_F(PosixDiskPendingClose, TheProgramEndFinishesWhatIsPending) {
    EXPECT_EXIT(
        {
            ProcessEnd end([this] { disk->finishPendingCloses(); });
            replaceUserFile("New");
            end.endNow();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(user()), "New\r\n");
    EXPECT_TRUE(replacementsIn(dir.path()).empty());
}
