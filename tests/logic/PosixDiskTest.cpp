/*
 * Runs PosixDisk against real files in a temporary folder and compares both what its calls return
 * and what is then on the disk. Most tests lay out files with helpers, open one to get a file
 * number, and pass that number to the read, write and close calls. Failures are compared as error
 * numbers through errorOf, so the tests pin the exact number for each kind of failure. Replacing a
 * file is checked in two stages, since written lines must not show under the file's name before
 * the close.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>
#include <csignal>

#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Replacements.h"

namespace {
class PosixDiskTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so disk goes before the folder, which matters for
    // tests that end with a file still open.
    TempFolder dir;
    PosixDisk disk;
};
}  // namespace

TEST_F(PosixDiskTest, ReadsLinesEndedByCrLfLoneCrAndLoneLf) {
    // CR LF counts as one line end, so only the doubled pair after "four" gives an empty line.
    // "last" has no line end and still counts as a line.
    writeFile(dir / "f.txt", "one\r\ntwo\rthree\nfour\r\n\r\nlast");
    int f = disk.open(dir / "f.txt", OpenMode::Input);
    std::vector<std::string> lines;
    while (!disk.atEnd(f)) lines.push_back(disk.readLine(f));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "last"}));
    EXPECT_EQ(errorOf([&] { disk.readLine(f); }), 62);
    disk.close(f);
}

TEST_F(PosixDiskTest, AFileEndingInItsLineEndHasNoEmptyLastLine) {
    writeFile(dir / "f.txt", "a\r\n");
    int f = disk.open(dir / "f.txt", OpenMode::Input);
    EXPECT_EQ(disk.readLine(f), "a");
    EXPECT_TRUE(disk.atEnd(f));
    disk.close(f);
}

TEST_F(PosixDiskTest, ReadsLongLinesAcrossItsBuffer) {
    std::string longLine(200000, 'x');
    // The lone CR is the file's last byte, so the reader has to accept it as a line end with no
    // following byte to check for LF.
    writeFile(dir / "f.txt", longLine + "\r\nnext\r");
    int f = disk.open(dir / "f.txt", OpenMode::Input);
    EXPECT_EQ(disk.readLine(f), longLine);
    EXPECT_EQ(disk.readLine(f), "next");
    EXPECT_TRUE(disk.atEnd(f));
}

TEST_F(PosixDiskTest, ReadsNumbersSeparatedByLineEndsCommasAndBlanks) {
    // The comma separates, so "3,5" is two numbers and not a decimal. After -4 only a line end is
    // left, and atEnd must then be true or the loop would read once too often.
    writeFile(dir / "n.skp", " 7 \r\n 12 \r\n3,5\r\n-4\n");
    int f = disk.open(dir / "n.skp", OpenMode::Input);
    std::vector<double> numbers;
    while (!disk.atEnd(f)) numbers.push_back(disk.readNumber(f));
    EXPECT_EQ(numbers, (std::vector<double>{7, 12, 3, 5, -4}));
}

TEST_F(PosixDiskTest, ANumberThatIsNotOneIsATypeMismatch) {
    writeFile(dir / "n.skp", " 7 \r\nseven\r\n");
    int f = disk.open(dir / "n.skp", OpenMode::Input);
    EXPECT_EQ(disk.readNumber(f), 7);
    EXPECT_EQ(errorOf([&] { disk.readNumber(f); }), 13);
}

TEST_F(PosixDiskTest, WritesLinesWithCrLf) {
    int f = disk.open(dir / "out.txt", OpenMode::Append);
    disk.writeLine(f, " 7 ");
    disk.close(f);
    // The second open must keep the first line and write after it.
    f = disk.open(dir / "out.txt", OpenMode::Append);
    disk.writeLine(f, "x");
    disk.close(f);
    EXPECT_EQ(readFile(dir / "out.txt"), " 7 \r\nx\r\n");
}

TEST_F(PosixDiskTest, OutputReplacesTheFileOnlyAtClose) {
    writeFile(dir / "user.txt", "Old\r\n 5 \r\n");
    int f = disk.open(dir / "user.txt", OpenMode::Output);
    disk.writeLine(f, "New");
    // Until the close the old file stays whole.
    EXPECT_EQ(readFile(dir / "user.txt"), "Old\r\n 5 \r\n");
    disk.writeLine(f, " 15 ");
    disk.close(f);
    EXPECT_EQ(readFile(dir / "user.txt"), "New\r\n 15 \r\n");
    EXPECT_TRUE(replacementsIn(dir.path()).empty());
}

TEST_F(PosixDiskTest, ErrorNumbersOfTheFileSystem) {
    makeFolder(dir / "folder");
    writeFile(dir / "plain", "x");
    EXPECT_EQ(errorOf([&] { disk.open(dir / "missing.txt", OpenMode::Input); }), 53);
    // A missing file in an existing folder gives 53. A path whose folder is missing, or is really
    // a plain file as in the next check, gives 76.
    EXPECT_EQ(errorOf([&] { disk.open(dir / "nofolder/missing.txt", OpenMode::Input); }), 76);
    EXPECT_EQ(errorOf([&] { disk.open(dir / "plain/user.txt", OpenMode::Output); }), 76);
    EXPECT_EQ(errorOf([&] { disk.open(dir / "folder", OpenMode::Input); }), 75);
    EXPECT_EQ(errorOf([&] { disk.attributes(dir / "gone"); }), 53);
    EXPECT_EQ(errorOf([&] { disk.createFolder(dir / "folder"); }), 58);
    // Numbers that open never handed out give 52, whichever call gets them.
    EXPECT_EQ(errorOf([&] { disk.readLine(0); }), 52);
    EXPECT_EQ(errorOf([&] { disk.writeLine(99, "x"); }), 52);
    EXPECT_EQ(errorOf([&] { disk.close(42); }), 52);
    int out = disk.open(dir / "w.txt", OpenMode::Append);
    EXPECT_EQ(errorOf([&] { disk.readLine(out); }), 54);
    // These conditions are hard to bring about in a temporary folder, so the mapping from errno is
    // called directly.
    EXPECT_EQ(errnum::DiskNotReady, errorNumberFor(ENOMEDIUM, dir / "x"));
    EXPECT_EQ(errnum::DiskFull, errorNumberFor(ENOSPC, dir / "x"));
    EXPECT_EQ(errnum::PermissionDenied, errorNumberFor(EACCES, dir / "x"));
}

TEST_F(PosixDiskTest, LooksUpEntriesAndPlainFiles) {
    makeFolder(dir / "data");
    writeFile(dir / "data/user.txt", "x");
    EXPECT_TRUE(disk.entryExists(dir / "data"));
    EXPECT_FALSE(disk.fileExists(dir / "data"));
    EXPECT_TRUE(disk.fileExists(dir / "data/user.txt"));
    EXPECT_FALSE(disk.entryExists(dir / "nothing"));
    // The path runs through a plain file, which must answer false and not raise an error.
    EXPECT_FALSE(disk.fileExists(dir / "data/user.txt/below"));
}

TEST_F(PosixDiskTest, DeleteAllFilesKeepsFoldersLinksAndWhatLinksPointTo) {
    TempFolder outside;
    writeFile(outside / "precious.txt", "keep");
    makeFolder(dir / "data/sub");
    writeFile(dir / "data/sub/inner.txt", "inner");
    writeFile(dir / "data/user.txt", "u");
    writeFile(dir / "data/AB.skp", "s");
    ASSERT_EQ(::symlink((outside / "precious.txt").c_str(), (dir / "data/link.txt").c_str()), 0);
    ASSERT_EQ(::symlink(outside.path().c_str(), (dir / "data/linkdir").c_str()), 0);
    // Only plain files directly in the folder go: sub/inner.txt stays, and the links must not lead
    // the deletion outside.
    disk.deleteAllFiles(dir / "data");
    EXPECT_FALSE(pathExists(dir / "data/user.txt"));
    EXPECT_FALSE(pathExists(dir / "data/AB.skp"));
    EXPECT_TRUE(pathExists(dir / "data/sub/inner.txt"));
    EXPECT_EQ(readFile(outside / "precious.txt"), "keep");
    EXPECT_TRUE(pathExists(dir / "data/linkdir"));
}

TEST_F(PosixDiskTest, DeleteFileRefusesAFileThatAllowsNoWriting) {
    writeFile(dir / "a.skp", "x");
    ::chmod((dir / "a.skp").c_str(), 0444);
    // POSIX unlink asks for write permission on the folder, not on the file, so a bare unlink
    // would succeed here. The refusal has to come from looking at the file itself.
    EXPECT_EQ(errorOf([&] { disk.deleteFile(dir / "a.skp"); }), 75);
    EXPECT_TRUE(pathExists(dir / "a.skp"));
    EXPECT_EQ(errorOf([&] { disk.deleteFile(dir / "none.skp"); }), 53);
}

TEST_F(PosixDiskTest, ListsVisiblePlainFilesWithTheSuffix) {
    writeFile(dir / "b.skp", "");
    writeFile(dir / "A.SKP", "");
    writeFile(dir / ".hidden.skp", "");
    writeFile(dir / "user.txt", "");
    makeFolder(dir / "folder.skp");
    ASSERT_EQ(::symlink((dir / "b.skp").c_str(), (dir / "link.skp").c_str()), 0);
    // The suffix matches in either case, and the names come back sorted, though b.skp was made
    // first.
    EXPECT_EQ(disk.listFiles(dir.path(), ".skp"), (std::vector<std::string>{"A.SKP", "b.skp"}));
    EXPECT_EQ(errorOf([&] { disk.listFiles(dir / "none", ".skp"); }), 53);
}

TEST_F(PosixDiskTest, CloseAllClosesEveryFile) {
    int a = disk.open(dir / "a.txt", OpenMode::Append);
    int b = disk.open(dir / "b.txt", OpenMode::Output);
    disk.writeLine(b, "b");
    disk.closeAll();
    EXPECT_EQ(errorOf([&] { disk.writeLine(a, "x"); }), 52);
    // closeAll must finish a replacement just as close does.
    EXPECT_EQ(readFile(dir / "b.txt"), "b\r\n");
}

TEST_F(PosixDiskTest, AWriteCutShortByAFullDiskLeavesNoHalfLine) {
    // The line that failed is tried again, or the writer goes on without it.
    struct Case {
        OpenMode mode;
        bool again;
        std::string after;
    };
    const Case cases[] = {
        {OpenMode::Append, false, "old\r\n12345678\r\nnext\r\n"},
        {OpenMode::Append, true, "old\r\n12345678\r\nabcdefgh\r\nnext\r\n"},
        // A replacement without one of its lines never becomes the file.
        {OpenMode::Output, false, "old\r\n"},
        {OpenMode::Output, true, "12345678\r\nabcdefgh\r\nnext\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == OpenMode::Append ? "append" : "output") + (c.again ? ", again" : ""));
        std::string path = dir / "log.txt";
        // The cases share one path, so each starts again from these 5 bytes.
        writeFile(path, "old\r\n");
        int f = disk.open(path, c.mode);
        disk.writeLine(f, "12345678");  // 10 bytes with CR LF
        {
            // When appending, the file holds 5 + 10 = 15 bytes, so only 3 of the next 10 fit under
            // 18. A replacement holds 10, so 8 fit: the text without its CR LF. Either part must
            // be taken back. The limit ends with this block, so later writes have room.
            FileSizeLimit limit(18);
            EXPECT_NE(errorOf([&] { disk.writeLine(f, "abcdefgh"); }), 0);
        }
        if (c.again) disk.writeLine(f, "abcdefgh");
        disk.writeLine(f, "next");
        disk.close(f);
        EXPECT_EQ(readFile(path), c.after);
        // A replacement that was given up must not stay behind in the folder either.
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"log.txt"});
    }
}
