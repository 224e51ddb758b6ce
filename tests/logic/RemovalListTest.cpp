/*
 * Checks the list of removed frames kept for each module and unit. appendremoved adds one frame
 * number to the list file, and loadremoved reads the file back into the drill state, up to
 * framecount entries. The two treat errors differently: appendremoved answers a failing step with
 * the 507 disk box and lets the run go on, while loadremoved shows that box only for some errors
 * and ends the program after a 508 box for the others. The tests script faults and answers
 * beforehand, then compare the file's bytes, the entries and the boxes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Module1.h"
#include "drill/DrillState.h"
#include "drill/RemovedFrames.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "tests/support/DiskBox.h"
#include "tests/support/TestWorld.h"

namespace {

class RemovalListTest : public ::testing::Test, protected TestWorld {
protected:
    // framecount must be set before loadremoved runs, because it limits how many entries are
    // stored.
    DrillState d;

    void SetUp() override {
        makeFolder(dir / "data");
        m.s.datafolder = dir.path() + "/";
        m.s.contentfolder = dir / "content";
        m.s.modulenames[1] = "Grammar";
        m.s.modulenum = 1;
        m.s.unitnames[3] = "Unit 1";
        m.s.unitnum = 3;
        m.s.unitext = ".txt";
        // Higher than the number of entries in the ordinary cases, so the limit matters only where
        // a test lowers it.
        d.framecount = 20;
    }
    std::string listPath() const { return dir / "data/GrammarUnit 1.skp"; }
    // Entries start at index 1 and slot 0 is left out: with a removedcount of 3 the result holds
    // slots 1 to 3.
    std::vector<std::int16_t> entries() const {
        return {d.removed.begin() + 1, d.removed.begin() + 1 + d.removedcount};
    }
    void cancel(int times) {
        for (int i = 0; i < times; ++i) boxes.answer(BoxAnswer::Cancel);
    }
    // Loading and appending share the number 507 for the disk box, so this serves the tests of
    // both.
    void expectDiskBoxes() const {
        for (const auto& box : boxes.shown()) expectDiskBox(box, 507);
    }
    // Runs loadremoved expecting the 508 box and the end of the program.
    void expectUnexpectedEnd(const std::string& text) {
        EXPECT_THROW(loadremoved(m, d), ProgramEnded);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.last().text, text);
        EXPECT_EQ(boxes.last().title, "Vantaro");
        EXPECT_EQ(boxes.last().buttons, BoxButtons::Ok);
        EXPECT_EQ(boxes.last().icon, BoxIcon::Critical);
        // Counts the ends since the fixture was made, so a test can use this helper only once.
        EXPECT_EQ(end.ends, 1);
        EXPECT_EQ(end.lastStatus, 1);
    }
};

}  // namespace

TEST_F(RemovalListTest, PathJoinsModuleAndUnitInTheDataFolder) {
    EXPECT_EQ(removalListPath(m), dir.path() + "/data/GrammarUnit 1.skp");
}

// Names are text; in a file name they are the file system's UTF-8, whatever code their list had.
TEST_F(RemovalListTest, NamesInAnyLanguageMakeAUtf8FileName) {
    m.s.modulenames[1] = "G\u00E9ographie";
    m.s.unitnames[3] = "\u0420\u0435\u043A\u0438";
    appendremoved(m, 2);
    // The name is built from UTF-8 bytes, with the accented letter as C3 A9, even though that
    // letter would also fit a single-byte code.
    EXPECT_EQ(removalListPath(m), dir / "data/G\xC3\xA9ographie\xD0\xA0\xD0\xB5\xD0\xBA\xD0\xB8.skp");
    EXPECT_EQ(readFile(removalListPath(m)), " 2 \r\n");
    loadremoved(m, d);
    EXPECT_EQ(entries(), (std::vector<std::int16_t>{2}));
    EXPECT_TRUE(boxes.shown().empty());
}

// The two names are joined with nothing between them, so AB with C and A with BC both give
// ABC.skp, and frame 4 removed in one unit is also loaded as removed in the other.
TEST_F(RemovalListTest, ModuleABWithUnitCAndModuleAWithUnitBCShareOneList) {
    m.s.modulenames[1] = "AB";
    m.s.unitnames[3] = "C";
    appendremoved(m, 4);
    std::string first = removalListPath(m);
    m.s.modulenames[1] = "A";
    m.s.unitnames[3] = "BC";
    EXPECT_EQ(removalListPath(m), first);
    EXPECT_EQ(first, dir / "data/ABC.skp");
    loadremoved(m, d);
    EXPECT_EQ(entries(), (std::vector<std::int16_t>{4}));
}

TEST_F(RemovalListTest, AnAppendWritesBlankIndexBlankAndTheLineEnd) {
    EXPECT_FALSE(pathExists(listPath()));
    appendremoved(m, 7);
    EXPECT_EQ(readFile(listPath()), " 7 \r\n");
    appendremoved(m, 12);
    // Frame 0 is an ordinary index and is written like the others.
    appendremoved(m, 0);
    EXPECT_EQ(readFile(listPath()), " 7 \r\n 12 \r\n 0 \r\n");
    EXPECT_TRUE(boxes.shown().empty());
    // Each append closes the list it opened, so no file stays open between two removals.
    EXPECT_EQ(disk.count(DiskOp::Open), disk.count(DiskOp::Close));
}

TEST_F(RemovalListTest, ReadsTheNumbersInFileOrder) {
    // A comma separates numbers just as a line end does, so "3,5" gives two entries. Halves go to
    // the even neighbour: 2.5 is stored as 2 and 3.5 as 4. With a framecount of 2, reading stops
    // after two of the five numbers.
    struct Case {
        const char* bytes;
        int framecount;
        std::vector<std::int16_t> entries;
    } cases[] = {
        {" 4 \r\n 0 \r\n 9 \r\n", 20, {4, 0, 9}},
        {"3,5\r\n", 20, {3, 5}},
        {"4\n0\n9", 20, {4, 0, 9}},
        {" 1 \r\n 1 \r\n 99 \r\n", 20, {1, 1, 99}},          // duplicates and strangers count alike
        {" 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n", 2, {1, 2}},  // at most framecount entries
        {" 1 \r\n 2 \r\n", 2, {1, 2}},
        {" 1 \r\n 2 \r\n", 0, {}},
        {"", 20, {}},
        {"2.5\r\n3.5\r\n-7\r\n", 20, {2, 4, -7}},  // stored as 16-bit integers, a half to the even one
    };
    for (const auto& c : cases) {
        // The file is replaced for each case but the drill state is kept, so loadremoved must
        // start its count afresh every time.
        writeFile(listPath(), c.bytes);
        d.framecount = static_cast<std::int16_t>(c.framecount);
        loadremoved(m, d);
        EXPECT_EQ(entries(), c.entries) << c.bytes;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RemovalListTest, NoListMeansNothingRemoved) {
    // A count left from an earlier unit must be cleared even when there is no file to read.
    d.removedcount = 5;
    loadremoved(m, d);
    EXPECT_EQ(d.removedcount, 0);
    EXPECT_TRUE(boxes.shown().empty());
    // The existence test comes first and a missing list is not opened, so its absence causes no
    // error.
    EXPECT_EQ(disk.count(DiskOp::Open), 0);
}

TEST_F(RemovalListTest, ALineThatIsNoNumberEndsTheProgramAfterThe508Box) {
    // The first line reads normally; the error comes from the second, so one bad line is enough to
    // end the program.
    writeFile(listPath(), " 3 \r\nseven\r\n");
    expectUnexpectedEnd("Error #508-Unexpected error # 13 occured: Type mismatch");
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(RemovalListTest, ANumberBeyondSixteenBitsEndsTheProgramAfterThe508Box) {
    // 40000 is a valid number but exceeds 32767, the largest 16-bit value, so the error is 6 and
    // not 13.
    writeFile(listPath(), " 40000 \r\n");
    expectUnexpectedEnd("Error #508-Unexpected error # 6 occured: Overflow");
}

TEST_F(RemovalListTest, TheDiskBoxComesUpUntilTheDiskIsBackThenTheListReadsNormally) {
    writeFile(listPath(), " 4 \r\n 0 \r\n 9 \r\n");
    // The test fails twice and each OK repeats it, so the list is found at the third attempt.
    disk.fail({DiskOp::FileExists, "", 0, 71, 2});
    boxes.answer(BoxAnswer::Ok);
    boxes.answer(BoxAnswer::Ok);
    loadremoved(m, d);
    EXPECT_EQ(boxes.shown().size(), 2u);
    expectDiskBoxes();
    EXPECT_EQ(entries(), (std::vector<std::int16_t>{4, 0, 9}));
}

TEST_F(RemovalListTest, AnotherErrorAtTheExistenceTestEndsTheProgram) {
    // Error 70 ends the program here, while the same number in appendremoved only brings up the
    // disk box.
    disk.fail({DiskOp::FileExists, "", 0, 70, 1});
    expectUnexpectedEnd("Error #508-Unexpected error # 70 occured: Permission denied");
}

// Which step Cancel gives up, and where loadremoved goes on.
TEST_F(RemovalListTest, CancelGoesOnAsTheStepTableSays) {
    // Calls on a list of two numbers: 1 fileExists, 2 open, 3 atEnd, 4 read, 5 atEnd, 6 read,
    // 7 atEnd, 8 close, 9 closeAll.
    struct Case {
        const char* step;
        // The third field picks the call that fails, counted from the first call of the case; 0
        // ties the fault to no particular call.
        FaultyDisk::Fault fault;
        int cancels;
        std::vector<std::int16_t> entries;
    } cases[] = {
        {"2 existence test: opened as if it existed", {DiskOp::FileExists, "", 0, 71, 1}, 1, {4, 9}},
        {"4 end-of-file test: as if more followed", {DiskOp::AtEnd, "", 3, 52, 1}, 1, {4, 9}},
        {"7 first read: stores 0", {DiskOp::ReadNumber, "", 4, 71, 1}, 1, {0, 4, 9}},
        {"7 second read: stores the last number again", {DiskOp::ReadNumber, "", 6, 71, 1}, 1, {4, 4, 9}},
        {"9 closing the file: close all still runs", {DiskOp::Close, "", 0, 71, 1}, 1, {4, 9}},
        {"10 closing all files: return", {DiskOp::CloseAll, "", 0, 71, 1}, 1, {4, 9}},
        // A skipped open leaves the file closed: every test and read then fails with 52 and is
        // skipped in turn, storing 0, until framecount entries are made.
        {"3 opening: the steps after it meet a closed file", {DiskOp::Open, "", 0, 71, 1}, 1 + 2 * 3 + 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        writeFile(listPath(), "4\r\n9\r\n");
        disk.clearFaults();
        boxes.clear();
        // After a skipped open no end of file is ever reached, so framecount alone stops the loop.
        // At 3 entries that makes one box for the open, two for each entry and one after the loop,
        // 8 in all.
        d.framecount = c.fault.op == DiskOp::Open ? 3 : 20;
        FaultyDisk::Fault fault = c.fault;
        // The disk goes on counting through all the cases, so a fault meant for call 4 must be
        // moved on by the calls already made.
        if (fault.atCall) fault.atCall += disk.callCount();  // counted from this case's first call
        disk.fail(fault);
        cancel(c.cancels);
        loadremoved(m, d);
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(static_cast<int>(boxes.shown().size()), c.cancels);
        expectDiskBoxes();
        EXPECT_TRUE(boxes.scriptUsedUp());
        EXPECT_EQ(end.ends, 0);
    }
}

TEST_F(RemovalListTest, ASkippedEndOfFileTestAtTheEndReadsPastItAndEndsTheProgram) {
    writeFile(listPath(), "4\r\n");
    // With one number the calls are existence test, open, end test, read, end test, so the fifth
    // is the test that would have ended the loop. Cancel goes on as if more followed, and the next
    // read fails with 62.
    disk.fail({DiskOp::AtEnd, "", 5, 71, 1});  // the test after the one number
    cancel(1);
    expectUnexpectedEnd("Error #508-Unexpected error # 62 occured: Input past end of file");
}

// The error number makes no difference here: 70, 61 and 57 bring up the same disk box as 71.
// Cancel at the write leaves an empty list, because the open has already created the file, while
// Cancel at the close keeps the line already written.
TEST_F(RemovalListTest, AFailingAppendAsksForTheDiskAndNeverEndsTheRun) {
    struct Case {
        const char* name;
        FaultyDisk::Fault fault;
        BoxAnswer answer;
        int boxes;
        const char* bytes;  // the list afterwards; nullptr: no list
    } cases[] = {
        {"open fails, Cancel", {DiskOp::Open, "", 0, 70, 1}, BoxAnswer::Cancel, 1, nullptr},
        {"open fails on a full disk, Cancel", {DiskOp::Open, "", 0, 61, 1}, BoxAnswer::Cancel, 1, nullptr},
        {"open fails, OK after the fault clears", {DiskOp::Open, "", 0, 71, 1}, BoxAnswer::Ok, 1, " 7 \r\n"},
        {"write fails, Cancel", {DiskOp::WriteLine, "", 0, 57, 1}, BoxAnswer::Cancel, 1, ""},
        {"write fails, OK", {DiskOp::WriteLine, "", 0, 75, 1}, BoxAnswer::Ok, 1, " 7 \r\n"},
        {"close fails, Cancel", {DiskOp::Close, "", 0, 53, 1}, BoxAnswer::Cancel, 1, " 7 \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // appendremoved adds to what is there, so a list from the previous case would spoil the
        // comparison of bytes.
        if (pathExists(listPath())) std::remove(listPath().c_str());
        disk.clearFaults();
        boxes.clear();
        disk.fail(c.fault);
        boxes.answer(c.answer);
        EXPECT_NO_THROW(appendremoved(m, 7));
        EXPECT_EQ(static_cast<int>(boxes.shown().size()), c.boxes);
        expectDiskBoxes();
        EXPECT_EQ(end.ends, 0);
        if (c.bytes) EXPECT_EQ(readFile(listPath()), c.bytes);
        else EXPECT_FALSE(pathExists(listPath()));
        // After a cancelled close the list may still be open, and the next case needs to start
        // with it closed.
        disk.closeAll();
    }
}

TEST_F(RemovalListTest, NamesThatLeaveTheDataFolderAreRefusedBeforeAnyFileIsOpened) {
    // Each name is judged by itself, before joining: the unit ".." is refused although
    // Grammar...skp would be an ordinary file name.
    for (auto [module, unit] : {std::pair{"..", "x"}, std::pair{"Grammar", "../../evil"}, std::pair{"a/b", "c"},
                                std::pair{"Grammar", ".."}}) {
        SCOPED_TRACE(std::string(module) + " + " + unit);
        m.s.modulenames[1] = module;
        m.s.unitnames[3] = unit;
        boxes.clear();
        // The append reports the refusal in one box and returns, whereas loadremoved throws a
        // content error for its caller to handle.
        EXPECT_NO_THROW(appendremoved(m, 3));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.last().text.find("cannot be used"), std::string::npos);
        try {
            loadremoved(m, d);
            ADD_FAILURE() << "read";
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
        }
    }
    // No call at all, not even an existence test, was made with a refused name.
    EXPECT_EQ(disk.callCount(), 0);
}
