/*
 * Checks the run log: writerecord appends one line per run to a plain log and an enciphered one,
 * and recordLine builds the text of that line. The fixture fixes the clock, the names and one
 * run's counters, so whole lines can be compared byte for byte. Disk faults and box answers have
 * to be queued before writerecord is called, since it asks and retries within that one call. Error
 * 71 brings a box that the learner can answer with OK or Cancel, while errors such as 61 and 76
 * end the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Module1.h"
#include "drill/RunRecord.h"
#include "files/LineCipher.h"
#include "platform/PosixDisk.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "tests/support/DiskBox.h"
#include "tests/support/TestWorld.h"

namespace {

// Compared as whole text, so the error number 500 inside it is part of what is checked.
const char* const kDiskBox = "Error #500-Put a floppy disk in the drive";

// Module and unit are stored at indexes 2 and 5, with modulenum and unitnum pointing there, so a
// line built from another slot would lack the names.
class RecordLogTest : public ::testing::Test, protected TestWorld {
protected:
    void SetUp() override {
        makeFolder(dir / "data");
        m.s.datafolder = dir.path() + "/";
        m.s.username = "Ann";
        m.s.modulenames[2] = "Grammar";
        m.s.modulenum = 2;
        m.s.unitnames[5] = "Commas";
        m.s.unitnum = 5;
        // Friday 15 June 2007, 14:03:22.
        clock.time = DateTime{2007, 6, 15, 14, 3, 22, 5};
        // 90 seconds are 1.5 minutes, so 5 right gives 3.33 a minute, 1 wrong gives .67, and the
        // line ends in 1.5.
        run(90, 5, 1, 0, 12);
    }
    // Sets only the counters; nothing is written until the test calls writerecord or recordLine.
    // The line gives frames left first, then right, wrong and removed per minute, then the
    // minutes.
    void run(int seconds, int right, int wrong, int removed, int left) {
        m.s.elapsed = seconds;
        m.s.numright = right;
        m.s.numwrong = wrong;
        m.s.numremoved = removed;
        m.s.framesleft = static_cast<std::int16_t>(left);
    }
    std::string plainLog() const { return dir / "data/record.txt"; }
    std::string cipherLog() const { return dir / "data/record.enc"; }
    // The part of the line after date and time: module, unit and the five numbers.
    std::string tail() { return recordLine(m).substr(std::string("Ann-Fri-06-15-2007-14:03:22-").size()); }
    // Queues the answers ahead of time; a test passes the number of boxes it expects.
    void cancelAll(int times) {
        for (int i = 0; i < times; ++i) boxes.answer(BoxAnswer::Cancel);
    }
};

}  // namespace

TEST_F(RecordLogTest, ExampleLineByteForByte) {
    writerecord(m);
    EXPECT_EQ(readFile(plainLog()), "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5\r\n");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RecordLogTest, NumberFieldsAreRoundedAndWrittenWithoutBlanksOrLeadingZero) {
    struct Case {
        int seconds, right, wrong, removed, left;
        const char* tail;
    };
    // For 45 seconds, or .75 minutes, 2 right gives 2.67 and 1 removed gives 1.33. For 480
    // seconds, 1 right is .125 a minute and becomes .12, while 3 wrong is .375 and becomes .38.
    const Case cases[] = {
        {60, 10, 3, 0, 7, "Grammar-Commas-7-10-3-0-1"},    {20, 0, 0, 0, 3, "Grammar-Commas-3-0-0-0-.33"},
        {61, 0, 0, 0, 3, "Grammar-Commas-3-0-0-0-1.02"},   {600, 0, 0, 0, 3, "Grammar-Commas-3-0-0-0-10"},
        {480, 1, 3, 0, 3, "Grammar-Commas-3-.12-.38-0-8"},  // halves go to the even neighbour
        {120, 1, 8, 2, 0, "Grammar-Commas-0-.5-4-1-2"},    {45, 2, 0, 1, 1500, "Grammar-Commas-1500-2.67-0-1.33-.75"},
    };
    for (const auto& c : cases) {
        run(c.seconds, c.right, c.wrong, c.removed, c.left);
        EXPECT_EQ(tail(), c.tail) << c.seconds << " s";
    }
}

TEST_F(RecordLogTest, DecimalPointWhateverTheLocale) {
    // The line must keep its point even when the locale's decimal sign is a comma, or logs from
    // different machines would differ in form.
    locale.sign = ',';
    EXPECT_EQ(tail(), "Grammar-Commas-12-3.33-.67-0-1.5");
}

TEST_F(RecordLogTest, WeekdayIsTheFirstThreeCharactersOfTheLocalesName) {
    // The last field is the weekday, counted from 0 for Sunday, and it picks the name from the
    // locale's list.
    clock.time = DateTime{2007, 6, 17, 9, 5, 7, 0};
    EXPECT_EQ(recordLine(m).substr(0, 28), "Ann-Sun-06-17-2007-09:05:07-");
    locale.days = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    // The year is padded to four digits, 999 to 0999, which keeps the date and time part at a
    // fixed width.
    clock.time = DateTime{999, 1, 3, 0, 0, 0, 3};
    EXPECT_EQ(recordLine(m).substr(0, 28), "Ann-Mit-01-03-0999-00:00:00-");
    locale.days[1] = "Mo";  // a name shorter than three characters is taken whole
    clock.time.weekday = 1;
    EXPECT_EQ(recordLine(m).substr(0, 7), "Ann-Mo-");
    // Characters, not bytes: never half a character.
    locale.days = {"domingo", "lunes", "martes", "mi\u00E9rcoles", "jueves", "viernes", "s\u00E1bado"};
    clock.time.weekday = 3;
    // Nine bytes, not eight, because the accented letter takes two in UTF-8; a cut after three
    // bytes would split it.
    EXPECT_EQ(recordLine(m).substr(0, 9), "Ann-mi\u00E9-");
    locale.days = {"\u0432\u043E\u0441\u043A\u0440\u0435\u0441\u0435\u043D\u044C\u0435",
                   "\u043F\u043E\u043D\u0435\u0434\u0435\u043B\u044C\u043D\u0438\u043A",
                   "",
                   "",
                   "",
                   "",
                   ""};
    clock.time.weekday = 1;
    EXPECT_EQ(recordLine(m).substr(0, 11), "Ann-\u043F\u043E\u043D-");
}

// The line is Windows-1252 when every character fits, as the logs always were, else UTF-8; the
// enciphered log holds the same bytes enciphered.
TEST_F(RecordLogTest, ALineIsWindows1252WhenItFitsElseUtf8) {
    struct Case {
        const char* user;
        const char* module;
        std::string bytes;
    };
    // The choice is made for the whole line: beside a Cyrillic user name the accented letter of
    // the module is written as C3 A9, though alone it would be the single byte E9.
    const Case cases[] = {
        {"Zo\u00EB", "G\u00E9ographie", "Zo\xEB-Fri-06-15-2007-14:03:22-G\xE9ographie-Commas-12-3.33-.67-0-1.5\r\n"},
        {"\u0418\u0432\u0430\u043D", "G\u00E9ographie",
         "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD-Fri-06-15-2007-14:03:22-G\xC3\xA9ographie-Commas-12-3.33-.67-0-1.5\r\n"},
        {"\u674E\u660E", "Grammar",
         "\xE6\x9D\x8E\xE6\x98\x8E-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // writerecord appends, so both logs must go before each case or the comparison would also
        // see the earlier lines.
        std::filesystem::remove(plainLog());
        std::filesystem::remove(cipherLog());
        m.s.username = c.user;
        m.s.modulenames[2] = c.module;
        writerecord(m);
        EXPECT_EQ(readFile(plainLog()), c.bytes);
        const std::string enciphered = readFile(cipherLog());
        ASSERT_EQ(enciphered.size(), c.bytes.size());
        // The line end stays plain in the enciphered log, so its two bytes are cut off before
        // deciphering.
        EXPECT_EQ(decryptline(enciphered.substr(0, enciphered.size() - 2), "VTR"),
                  c.bytes.substr(0, c.bytes.size() - 2));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// Hyphens also separate the fields and are not escaped, so splitting a line at each hyphen gives
// extra fields for names like these.
TEST_F(RecordLogTest, NamesWithHyphensAreWrittenUnchanged) {
    m.s.username = "Mary-Ann";
    m.s.modulenames[2] = "Re-writing";
    m.s.unitnames[5] = "Unit-1";
    EXPECT_EQ(recordLine(m), "Mary-Ann-Fri-06-15-2007-14:03:22-Re-writing-Unit-1-12-3.33-.67-0-1.5");
}

TEST_F(RecordLogTest, EncipheredLogHoldsTheSameLineEnciphered) {
    m.s.encrypted = false;  // both logs are written whatever the content is
    writerecord(m);
    std::string plain = readFile(plainLog());
    std::string enciphered = readFile(cipherLog());
    ASSERT_EQ(enciphered.size(), plain.size());
    ASSERT_EQ(enciphered.substr(enciphered.size() - 2), "\r\n");
    std::string line = enciphered.substr(0, enciphered.size() - 2);
    // Without this check, a log that was merely copied would pass the size and line end checks.
    EXPECT_NE(line, plain.substr(0, plain.size() - 2));
    EXPECT_EQ(decryptline(line, "VTR"), plain.substr(0, plain.size() - 2));
}

TEST_F(RecordLogTest, RunsAppendAndNeverTruncate) {
    writeFile(plainLog(), "earlier line\r\n");
    writerecord(m);
    run(60, 10, 3, 0, 7);
    writerecord(m);
    EXPECT_EQ(readFile(plainLog()),
              "earlier line\r\n"
              "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5\r\n"
              "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-7-10-3-0-1\r\n");
}

// The figures per minute divide by the run's time, so a run of 0 seconds has to return before the
// line is built; the call count shows the disk is not touched either.
TEST_F(RecordLogTest, NoSecondCountedWritesNothingAndShowsNothing) {
    run(0, 3, 1, 0, 4);
    writerecord(m);
    EXPECT_FALSE(pathExists(plainLog()));
    EXPECT_FALSE(pathExists(cipherLog()));
    EXPECT_EQ(disk.callCount(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RecordLogTest, DiskMissingWithCancelAtEveryBoxWritesNothing) {
    // No operation and no file name are given, so the fault meets every call, and -1 keeps it in
    // force however often it strikes.
    disk.fail({std::nullopt, "", 0, 71, -1});
    cancelAll(4);
    writerecord(m);
    EXPECT_FALSE(pathExists(plainLog()));
    EXPECT_FALSE(pathExists(cipherLog()));
    // Two opens and two writes; a log never opened has nothing to close.
    ASSERT_EQ(boxes.shown().size(), 4u);
    for (const auto& box : boxes.shown()) expectDiskBox(box, 500);
    EXPECT_EQ(end.ends, 0);
}

TEST_F(RecordLogTest, SkippedOpenMakesTheWriteFailWithBadFileNumber) {
    // The fault strikes once and only for record.txt, so the second box comes from the write that
    // follows, and the enciphered log is still written.
    disk.fail({DiskOp::Open, "record.txt", 0, 71, 1});
    cancelAll(2);
    writerecord(m);
    // Cancel at the open, then the write to the log not open (52) asks again; Cancel skips it.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kDiskBox, kDiskBox}));
    EXPECT_FALSE(pathExists(plainLog()));
    // The example line is 60 characters long, so this cut leaves out the line end.
    EXPECT_EQ(decryptline(readFile(cipherLog()).substr(0, 60), "VTR"),
              "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5");
}

TEST_F(RecordLogTest, OkRetriesUntilTheDiskIsBack) {
    // The write fails twice and each OK tries it again, so the third attempt succeeds.
    disk.fail({DiskOp::WriteLine, "record.enc", 0, 71, 2});
    boxes.answer(BoxAnswer::Ok);
    boxes.answer(BoxAnswer::Ok);
    writerecord(m);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kDiskBox, kDiskBox}));
    // Equal sizes show that the retries left one line in the enciphered log, not several.
    EXPECT_EQ(readFile(plainLog()).size(), readFile(cipherLog()).size());
    EXPECT_TRUE(boxes.scriptUsedUp());
}

TEST_F(RecordLogTest, MissingDataFolderIsUnexpectedAndEndsTheProgram) {
    // The folder does not exist, so the open gives error 76, which no change of disk would cure:
    // one box with OK only, then the end.
    m.s.datafolder = dir.path() + "/nowhere/";
    EXPECT_THROW(writerecord(m), ProgramEnded);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Error #501-Unexpected error # 76 occured: Path not found");
    EXPECT_EQ(boxes.last().title, "Vantaro");
    EXPECT_EQ(boxes.last().buttons, BoxButtons::Ok);
    EXPECT_EQ(boxes.last().icon, BoxIcon::Critical);
    EXPECT_EQ(end.ends, 1);
    EXPECT_EQ(end.lastStatus, 1);  // ended on an error
}

TEST_F(RecordLogTest, OtherErrorsOnAnyStepEndTheProgramWith501) {
    for (DiskOp op : {DiskOp::Open, DiskOp::WriteLine, DiskOp::Close}) {
        boxes.clear();
        disk.clearFaults();
        disk.fail({op, "", 0, 61, 1});
        EXPECT_THROW(writerecord(m), ProgramEnded) << diskOpName(op);
        EXPECT_EQ(boxes.last().text, "Error #501-Unexpected error # 61 occured: Disk full");
        // A run ended midway may leave a log open, which must not carry over into the next round.
        disk.closeAll();
    }
}
