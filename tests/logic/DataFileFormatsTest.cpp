// The data files' formats on their own: a disk, paths and values, no shared state and no boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileSteps.h"
#include "files/LineCipher.h"
#include "files/RecordLog.h"
#include "files/RemovalList.h"
#include "files/UserFile.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"

namespace {

class DataFileFormatsTest : public ::testing::Test {
protected:
    // The members are built in this order: disk is constructed on real, so real has to come before
    // it.
    TempFolder dir;
    PosixDisk real;
    FaultyDisk disk{real};
    PlainSteps steps;

    std::string data() const { return dir / "data"; }
    void SetUp() override { makeFolder(data()); }
    // The number of the error an action throws; 0 when it throws none.
    template <typename Action>
    int errorOf(Action action) {
        // Only a ProgramError becomes a number. An exception of another type passes through and
        // fails the test instead of being taken for a disk error.
        try {
            action();
        } catch (const ProgramError& e) {
            return e.number();
        }
        return 0;
    }
};

}  // namespace

TEST_F(DataFileFormatsTest, ARemovalListIsReadFromTheDataFolderUnderTheJoinedNames) {
    // The two names are joined with nothing between them, so different pairs can name the same
    // file.
    EXPECT_EQ(removalListName("Grammar", "Unit 1"), "GrammarUnit 1.skp");
    EXPECT_EQ(removalListPath(data(), "Grammar", "Unit 1"), dir / "data/GrammarUnit 1.skp");
    // A number that is not negative has a blank where the minus sign would stand, and a blank
    // follows the number either way.
    EXPECT_EQ(removalLine(7), " 7 ");
    EXPECT_EQ(removalLine(-3), "-3 ");

    struct Case {
        const char* bytes;  // the list; none when null
        // The reader stops quietly at this many entries: with 2, the list 1, 2, 3 gives {1, 2}.
        int most;
        // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. An empty list and a
        // missing one both give no entries.
        std::vector<std::int16_t> entries;
    } cases[] = {
        {" 4 \r\n 0 \r\n 9 \r\n", 20, {4, 0, 9}},
        {" 1 \r\n 2 \r\n 3 \r\n", 2, {1, 2}},
        {" 1 \r\n", 0, {}},
        {"2.5\r\n3.5\r\n", 20, {2, 4}},
        {"", 20, {}},
        {nullptr, 20, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes ? c.bytes : "no list");
        // Written as "AB" with "C" but read below as "A" with "BC": both join to ABC.skp.
        const std::string path = removalListPath(data(), "AB", "C");
        // Clears the list of the case before, or the null case would read that one. The result is
        // ignored because the first pass has nothing to remove.
        std::remove(path.c_str());
        if (c.bytes) writeFile(path, c.bytes);
        RemovalList list = readRemovalList(disk, data(), "A", "BC", c.most, 1500, steps);
        EXPECT_EQ(list.entries, c.entries);
    }
}

TEST_F(DataFileFormatsTest, ARemovalListsErrorsGoToTheCaller) {
    const std::string path = removalListPath(data(), "M", "U");
    struct Case {
        const char* bytes;
        // How many entries the caller has room for. Unlike the limit of 20, running out of it is
        // an error: with room for 2, the third entry throws.
        std::size_t room;
        // 40000 is a number but lies above 32767, the largest 16-bit entry, so it overflows, while
        // a word is a type mismatch.
        int error;
    } cases[] = {
        {" 3 \r\nseven\r\n", 20, errnum::TypeMismatch},
        {" 40000 \r\n", 20, errnum::Overflow},
        {" 1 \r\n 2 \r\n 3 \r\n", 2, errnum::SubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeFile(path, c.bytes);
        EXPECT_EQ(errorOf([&] { readRemovalList(disk, data(), "M", "U", 20, c.room, steps); }), c.error);
        // Closes what a read that threw may have left open, so that each case starts afresh.
        disk.closeAll();
    }
    // The list left by the last case fits a room of 20, so the error can only come from the failed
    // open.
    disk.fail({DiskOp::Open, "", 0, 71, 1});
    EXPECT_EQ(errorOf([&] { readRemovalList(disk, data(), "M", "U", 20, 20, steps); }), errnum::DiskNotReady);
}

TEST_F(DataFileFormatsTest, TheRecordLineJoinsItsFieldsWithDashes) {
    RecordFields fields;
    fields.username = "Mary-Ann";
    fields.weekdayName = "Friday";
    // The line puts the month before the day, so June 5 becomes 06-05-2007, with two digits for
    // each part of the time.
    fields.when = DateTime{2007, 6, 5, 4, 3, 2, 5};
    fields.module = "Grammar";
    fields.unit = "Commas";
    fields.framesleft = 12;
    fields.rightPerMinute = 3.33;
    // A fraction below one is written without its leading zero, as .67.
    fields.wrongPerMinute = .67;
    fields.removedPerMinute = 0;
    fields.minutes = 1.5;
    EXPECT_EQ(recordLine(fields), "Mary-Ann-Fri-06-05-2007-04:03:02-Grammar-Commas-12-3.33-.67-0-1.5");
    // The weekday is cut to three characters, not three bytes. Each of these letters takes two
    // bytes in UTF-8, so the 16 bytes compared are 9 for the name and its dash, 6 for the letters
    // and 1 for the dash.
    fields.weekdayName = "\u043F\u043E\u043D\u0435\u0434\u0435\u043B\u044C\u043D\u0438\u043A";
    EXPECT_EQ(recordLine(fields).substr(0, 16), "Mary-Ann-\u043F\u043E\u043D-");
}

TEST_F(DataFileFormatsTest, ARecordIsAppendedToBothLogsInTheCodeItFits) {
    const std::string plain = dir / "data/record.txt";
    const std::string enciphered = dir / "data/record.enc";
    appendRecord(
        disk, plain, enciphered, [] { return std::string("Ann-caf\u00E9"); }, "VTR", steps);
    appendRecord(
        disk, plain, enciphered, [] { return std::string("Ann-\u043F"); }, "VTR", steps);
    // The code is chosen for each record: é fits in the single byte E9, while the Cyrillic letter
    // does not, and its line stays in UTF-8. One log can therefore hold both.
    EXPECT_EQ(readFile(plain), "Ann-caf\xE9\r\nAnn-\u043F\r\n");
    // The cipher works on the bytes already converted, and the line ends stay outside it.
    EXPECT_EQ(readFile(enciphered),
              encryptline("Ann-caf\xE9", "VTR") + "\r\n" + encryptline("Ann-\u043F", "VTR") + "\r\n");
    EXPECT_EQ(disk.count(DiskOp::Open), disk.count(DiskOp::Close));

    disk.fail({DiskOp::WriteLine, "", 0, 61, 1});
    EXPECT_EQ(errorOf([&] {
                  appendRecord(
                      disk, plain, enciphered, [] { return std::string("x"); }, "VTR", steps);
              }),
              61);
    disk.closeAll();
}

TEST_F(DataFileFormatsTest, TheUserFileKeepsTheNameAndTheLimitOnTwoLines) {
    const std::string path = dir / "data/user.txt";
    writeNewUserFile(disk, path, "Ren\u00E9", steps);
    EXPECT_EQ(readFile(path), "Ren\xE9\r\n 15 \r\n");
    EXPECT_EQ(readStoredName(disk, path, steps), "Ren\u00E9");

    // The limit is passed in seconds but stored in minutes, so 90 becomes 1.5. The name line is
    // kept as it was.
    rewriteUserFile(disk, path, 90).finish();
    EXPECT_EQ(readFile(path), "Ren\xE9\r\n 1.5 \r\n");
    StoredLimit limit = readStoredLimit(disk, path);
    EXPECT_EQ(limit.minutes, 1.5);
    EXPECT_EQ(limit.seconds, 90);

    // -1 must survive the conversion to minutes and back unchanged, since the drill takes it as no
    // limit.
    rewriteUserFile(disk, path, -1).finish();
    EXPECT_EQ(readStoredLimit(disk, path).seconds, -1);

    // Rewriting needs the old file for its name line. Without one it throws and must not leave a
    // new file behind.
    std::remove(path.c_str());
    EXPECT_EQ(errorOf([&] { rewriteUserFile(disk, path, 90).finish(); }), ProgramError::kContentError);
    EXPECT_FALSE(pathExists(path));
}
