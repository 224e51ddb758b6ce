/*
 * Checks how an error thrown by a disk step becomes a retry, a skipped step or the end of the
 * program. The tests hand the policy a small action, usually on a disk told to fail, and queue the
 * answers to the boxes beforehand. Errors 71 and 52 bring up the disk box, where Ok runs the
 * action again and Cancel gives it up; the other numbers tried here show the unexpected box and
 * end the program.
 */
#include <gtest/gtest.h>

#include "core/DiskErrorPolicy.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/MarkedEnd.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "tests/support/DiskBox.h"

namespace {
class DiskErrorPolicyTest : public ::testing::Test {
protected:
    TempFolder dir;
    PosixDisk real;
    FaultyDisk disk{real};
    FakeBoxes boxes;
    // Ending the program throws ProgramEnded here, so a test can go on and look at the box and the
    // status.
    ThrowingProgramEnd end;
    // The first number appears in the disk box, the second in the box for unexpected errors. The
    // policy works on boxes and end, so both are declared before it.
    DiskErrorPolicy policy{boxes, end, 505, 506};
};
}  // namespace

TEST_F(DiskErrorPolicyTest, OkRetriesUntilTheDiskIsBack) {
    writeFile(dir / "a.txt", "line\r\n");
    // The open fails three times with 71, each time answered by Ok. The fourth attempt reaches the
    // real disk, which makes the four opens counted below.
    disk.fail({DiskOp::Open, "", 0, 71, 3});
    for (int i = 0; i < 3; ++i) boxes.answer(BoxAnswer::Ok);
    int file = 0;
    EXPECT_TRUE(policy.step([&] { file = disk.open(dir / "a.txt", OpenMode::Input); }));
    ASSERT_EQ(boxes.shown().size(), 3u);
    for (const auto& box : boxes.shown()) expectDiskBox(box, 505);
    EXPECT_EQ(disk.readLine(file), "line");
    EXPECT_EQ(disk.count(DiskOp::Open), 4);
}

TEST_F(DiskErrorPolicyTest, CancelOnAnOpenLeavesTheFileClosedSoTheReadFailsWith52) {
    writeFile(dir / "a.txt", "line\r\n");
    disk.fail({DiskOp::Open, "", 0, 71, 1});
    boxes.answer(BoxAnswer::Cancel);
    boxes.answer(BoxAnswer::Cancel);
    // The cancelled open never assigns this, so it stays 0 and the read fails on a file that is
    // not open. That brings the second box.
    int file = 0;
    std::string line = "before";
    EXPECT_FALSE(policy.step([&] { file = disk.open(dir / "a.txt", OpenMode::Input); }));
    EXPECT_FALSE(policy.step([&] { line = disk.readLine(file); }));
    ASSERT_EQ(boxes.shown().size(), 2u);
    expectDiskBox(boxes.shown()[1], 505);
    EXPECT_EQ(line, "before");  // a skipped read leaves its target as it was
}

TEST_F(DiskErrorPolicyTest, CancelOnATestGoesIntoWhatTheTestGuards) {
    // The count of -1 makes the fault permanent, so both tests below meet it.
    disk.fail({DiskOp::FileExists, "", 0, 52, -1});
    boxes.answer(BoxAnswer::Cancel);
    boxes.answer(BoxAnswer::Cancel);
    // The last argument is the result to give when the learner cancels. Trying both values shows
    // that it comes from the caller and is not fixed.
    EXPECT_TRUE(policy.test([&] { return disk.fileExists(dir / "none"); }, true));
    EXPECT_FALSE(policy.test([&] { return disk.fileExists(dir / "none"); }, false));
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(DiskErrorPolicyTest, TestsGiveTheirResultWhenNothingFails) {
    writeFile(dir / "a.txt", "x");
    // Each fallback is the opposite of the true answer, so returning it by mistake would fail the
    // test.
    EXPECT_TRUE(policy.test([&] { return disk.fileExists(dir / "a.txt"); }, false));
    EXPECT_FALSE(policy.test([&] { return disk.fileExists(dir / "b.txt"); }, true));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DiskErrorPolicyTest, OtherErrorsShowTheUnexpectedBoxAndEndTheProgram) {
    struct Case {
        int number;
        const char* text;
    } cases[] = {
        {53, "Error #506-Unexpected error # 53 occured: File not found"},
        {76, "Error #506-Unexpected error # 76 occured: Path not found"},
        {61, "Error #506-Unexpected error # 61 occured: Disk full"},
        {70, "Error #506-Unexpected error # 70 occured: Permission denied"},
        {62, "Error #506-Unexpected error # 62 occured: Input past end of file"},
    };
    for (const auto& c : cases) {
        // Drops the box of the case before, so that the count of one below holds for each case.
        boxes.clear();
        bool after = false;
        EXPECT_THROW(policy.step([&] { throw ProgramError::of(c.number); }), ProgramEnded);
        after = true;
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, c.text);
        EXPECT_EQ(boxes.last().title, "Vantaro");
        EXPECT_EQ(boxes.last().buttons, BoxButtons::Ok);
        EXPECT_EQ(boxes.last().icon, BoxIcon::Critical);
        EXPECT_EQ(end.lastStatus, 1);  // ended on an error
        EXPECT_TRUE(after);
    }
    // One end for each of the five cases: none of these errors is retried or ends the program
    // twice.
    EXPECT_EQ(end.ends, 5);
}

// The process itself ends with status 1 once the box is closed: the program failed.
TEST(DiskErrorPolicyDeathTest, TheUnexpectedBoxEndsTheProcessWithStatusOne) {
    FakeBoxes boxes;
    MarkedEnd end;
    DiskErrorPolicy policy{boxes, end, 507, 508};
    // The action runs in a child process, since a real exit would take the test program with it.
    // Both the status and the mark on the error output have to match.
    EXPECT_EXIT(policy.step([] { throw ProgramError::of(61); }), ::testing::ExitedWithCode(1), MarkedEnd::kMark);
}

TEST_F(DiskErrorPolicyTest, TheMissingModuleListEndsTheProgramOnARealDisk) {
    int file = 0;
    // No fault is queued: the missing file alone raises 53, which ends the program at once with no
    // offer to retry.
    EXPECT_THROW(policy.step([&] { file = disk.open(dir / "modules.txt", OpenMode::Input); }), ProgramEnded);
    EXPECT_EQ(boxes.last().text, "Error #506-Unexpected error # 53 occured: File not found");
}

TEST_F(DiskErrorPolicyTest, EachProcedureShowsItsOwnNumbers) {
    // Both policies share the boxes and the end, so only their numbers tell them apart.
    DiskErrorPolicy removal(boxes, end, 507, 508);
    DiskErrorPolicy record(boxes, end, 500, 501);
    boxes.answer(BoxAnswer::Cancel);
    boxes.answer(BoxAnswer::Cancel);
    // After Cancel the step returns normally, which lets the second policy run.
    removal.step([] { throw ProgramError::of(71); });
    record.step([] { throw ProgramError::of(52); });
    expectDiskBox(boxes.shown()[0], 507);
    expectDiskBox(boxes.shown()[1], 500);
    // An unexpected error uses the policy's second number, 501 here, where its disk box above
    // showed 500.
    EXPECT_THROW(record.step([] { throw ProgramError::of(57); }), ProgramEnded);
    EXPECT_EQ(boxes.last().text, "Error #501-Unexpected error # 57 occured: Device I/O error");
}
