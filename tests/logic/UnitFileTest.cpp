/*
 * Writes small unit files into a temporary folder and checks what the counting and loading passes
 * make of them. The parameterized tests run once with plain content and once with enciphered
 * content and mostly expect the same result from both. A test writes a unit with writeUnit, then
 * calls readBoth, which runs countframes before loadframes on the same Module1 and DrillState.
 * Results are read from those two objects, from the boxes shown and from the disk double's counts
 * of calls. Format faults are expected from countframes as a ProgramError that carries file, line
 * and description.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "drill/DrillState.h"
#include "drill/UnitLoad.h"
#include "files/LineCipher.h"
#include "files/UnitFile.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "tests/support/TestWorld.h"

namespace {

using Lines = std::vector<std::string>;

// A content folder with the module "Grammar" and its unit "Unit 1", plain or enciphered.
class UnitFileTest : public ::testing::TestWithParam<bool>, protected TestWorld {
protected:
    // Kept for the whole test, so a second unit is read over what the first one left. Several
    // tests rely on that to show that old values are cleared.
    DrillState d;

    // Fills only slot 2 of the modules and slot 5 of the units, so the path comes out right only
    // if modulenum and unitnum are used as the indexes.
    void SetUp() override {
        makeFolder(dir / "Grammar");
        m.s.contentfolder = dir.path();
        m.s.modulenames[2] = "Grammar";
        m.s.modulenum = 2;
        m.s.unitnames[5] = "Unit 1";
        m.s.unitnum = 5;
        setEncrypted(GetParam());
    }
    // The flag and the extension have to change together: the flag decides whether writeUnit
    // enciphers, the extension which file is written.
    void setEncrypted(bool on) {
        m.s.encrypted = on;
        m.s.unitext = on ? ".enc" : ".txt";
    }
    // Puts the path together without unitFilePath, so that the tests can check that function and
    // the file named in an error against it.
    std::string unitPath() const { return dir / ("Grammar/Unit 1" + m.s.unitext); }
    // Writes the unit, each line enciphered on its own when the content is.
    void writeUnit(const Lines& lines) {
        // The line end is added after enciphering and stays readable, so the file can be split
        // into lines before any of them is deciphered.
        std::string bytes;
        for (const auto& line : lines) bytes += (m.s.encrypted ? encryptline(line, "VTR") : line) + "\r\n";
        writeFile(unitPath(), bytes);
    }
    // The order matters: the counting pass settles d.text, by which the loading pass then reads
    // questions and answers.
    void readBoth() {
        countframes(m, d);
        loadframes(m, d);
    }
    // The counts run from the start of the test, so this also holds after several units, and after
    // a pass that threw.
    void expectEveryFileClosed() const { EXPECT_EQ(disk.count(DiskOp::Open), disk.count(DiskOp::Close)); }
};

// Gives the suffix of each test's name, so a failure tells which kind of content it came from.
std::string plainOrEnciphered(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Enciphered" : "Plain";
}

}  // namespace

// Bool() yields false and true, which GetParam() hands to setEncrypted.
INSTANTIATE_TEST_SUITE_P(Content, UnitFileTest, ::testing::Bool(), plainOrEnciphered);

TEST_P(UnitFileTest, PathIsContentFolderModuleUnitAndExtension) {
    EXPECT_EQ(unitFilePath(m), dir.path() + "/Grammar/Unit 1" + m.s.unitext);
}

// A marker closes one frame and opens the next, so the three markers here bound two frames. The
// last one, noskip, closes the second frame and also makes the deck not removable.
TEST_P(UnitFileTest, ReadsFramesQuestionsAndAnswersInFileOrder) {
    writeUnit({"30 a minute", "id", "What is 2+2?", "ans", "4", "id", "First line", "second line", "ans", "a", "b",
               "noskip"});
    // A leftover value that reading the unit has to set back to 0.
    m.s.elapsed = 77;
    readBoth();
    EXPECT_EQ(d.framecount, 2);
    EXPECT_EQ(m.s.framesleft, 2);
    EXPECT_TRUE(d.shuffle);
    EXPECT_FALSE(d.removable);
    EXPECT_EQ(m.s.elapsed, 0);
    EXPECT_EQ(d.frames[0].question, "What is 2+2?");
    EXPECT_EQ(d.frames[0].answers[0], "4");
    EXPECT_EQ(d.frames[0].answers[1], "");
    EXPECT_EQ(d.frames[1].question, "First line\rsecond line");
    EXPECT_EQ(d.frames[1].answers[0], "a");
    EXPECT_EQ(d.frames[1].answers[1], "b");
    EXPECT_EQ(d.frames[1].type, "");
    EXPECT_TRUE(boxes.shown().empty());
    expectEveryFileClosed();
}

// The counting pass gives the text rule's verdict on every line of the file (deciphered, when the
// content is enciphered); the loading pass reads each question and answer by it.
TEST_P(UnitFileTest, QuestionsAndAnswersAreTextByTheRuleOnTheWholeFile) {
    struct Case {
        const char* what;
        Lines lines;
        TextCode code;
        std::string question, answer, aim;
    };
    // The expected texts are the same characters whichever code the file uses: byte 96 in
    // Windows-1252 and the bytes E2 80 93 in UTF-8 both become U+2013. In the last case C3 A9 is
    // read as two Windows-1252 characters, U+00C3 and U+00A9, because a later line is no UTF-8.
    const Case cases[] = {
        {"UTF-8 from a Linux editor",
         {"20 a minute", "id", "ni\xC3\xB1o \xE2\x80\x93 \xE2\x80\x9Cquote\xE2\x80\x9D", "ans",
          "\xD0\xA0\xD0\xB5\xD0\xBA\xD0\xB0", "id"},
         TextCode::Utf8,
         "ni\u00F1o \u2013 \u201Cquote\u201D",
         "\u0420\u0435\u043A\u0430",
         "20"},
        {"Windows-1252, as stored content always was",
         {"20 a minute", "id", "ni\xF1o \x96 \x93quote\x94", "ans", "\xE9t\xE9", "id"},
         TextCode::Cp1252,
         "ni\u00F1o \u2013 \u201Cquote\u201D",
         "\u00E9t\u00E9",
         "20"},
        // UTF-8 until the last frame's answer, which is not: the first frame is Windows-1252 too.
        {"Windows-1252 found at the last line",
         {"1", "id", "caf\xC3\xA9", "ans", "x", "id", "q", "ans", "Zo\xEB", "id"},
         TextCode::Cp1252,
         "caf\u00C3\u00A9",
         "x",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A line whose enciphered form held a CR or LF would be split when read back. Checking
        // first makes such a case fail as bad test data and not as a wrong reading.
        if (m.s.encrypted) {
            for (const std::string& line : c.lines)
                ASSERT_EQ(encryptline(line, "VTR").find_first_of("\r\n"), std::string::npos) << "cannot be stored";
        }
        writeUnit(c.lines);
        readBoth();
        EXPECT_EQ(d.text, c.code);
        EXPECT_EQ(d.frames[0].question, c.question);
        EXPECT_EQ(d.frames[0].answers[0], c.answer);
        EXPECT_EQ(m.s.aimtext, c.aim);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_P(UnitFileTest, AByteOrderMarkIsNoPartOfTheAimsLine) {
    if (m.s.encrypted) GTEST_SKIP() << "enciphered, the mark's bytes would become line ends";
    const std::string aim = std::string(kByteOrderMark) + "12.5 a minute";
    writeUnit({aim, "id", "caf\xC3\xA9", "ans", "yes", "id"});
    readBoth();
    EXPECT_EQ(d.text, TextCode::Utf8);
    EXPECT_EQ(m.s.aimtext, "12.5");
    EXPECT_EQ(d.frames[0].question, "caf\u00E9");
}

// The file writes its number with a point; only aimtext takes the locale's sign, so "2.5" becomes
// "2,5" under a comma. Leading blanks are skipped, ".5" gains a zero, and a line without a number,
// even an empty one, gives "0".
TEST_P(UnitFileTest, AimIsTheLeadingNumberInTheLocalesForm) {
    struct Case {
        const char* line;
        char sign;
        const char* aim;
    } cases[] = {
        {"30 a minute", '.', "30"},  {"2.5", '.', "2.5"}, {"2.5", ',', "2,5"}, {"abc", '.', "0"},
        {"  12 per min", '.', "12"}, {".5", '.', "0.5"},  {"", '.', "0"},      {"-3", ',', "-3"},
    };
    for (const auto& c : cases) {
        writeUnit({c.line, "id", "q", "ans", "a", "id"});
        locale.sign = c.sign;
        readBoth();
        EXPECT_EQ(m.s.aimtext, c.aim) << "line \"" << c.line << "\" sign " << c.sign;
    }
}

// The switch words are tried as the opening marker, between two frames and as the closing marker.
// In the first case norand closes the third frame and opens the fourth.
TEST_P(UnitFileTest, NorandAndNoskipWorkWhereverAMarkerStands) {
    struct Case {
        Lines lines;
        bool shuffle;
        bool removable;
    } cases[] = {
        {{"1", "id", "q", "ans", "id", "q", "ans", "id", "q", "ans", "norand", "q", "ans", "id"}, false, true},
        {{"1", "id", "q", "ans", "id", "q", "ans", "id", "q", "ans", "noskip", "q", "ans", "id"}, true, false},
        {{"1", "norand", "q", "ans", "id"}, false, true},
        {{"1", "noskip", "q", "ans", "norand"}, false, false},
        {{"1", "id", "q", "ans", "id"}, true, true},
        // Markers are whole lines, with case: these are answer lines.
        {{"1", "id", "q", "ans", "NORAND", " noskip", "id"}, true, true},
    };
    for (const auto& c : cases) {
        writeUnit(c.lines);
        readBoth();  // a switch of the unit before never carries over
        // The fourth line from the end labels a failure. In the first five cases it is the marker
        // that opens the last frame, in the sixth it is "ans". A case needs at least four lines
        // for this.
        EXPECT_EQ(d.shuffle, c.shuffle) << c.lines[c.lines.size() - 4];
        EXPECT_EQ(d.removable, c.removable) << c.lines[c.lines.size() - 4];
    }
}

// Frames lie between markers, so one marker alone bounds none. This is a valid, empty unit and not
// a fault.
TEST_P(UnitFileTest, AimAndOneMarkerHoldNoFrames) {
    writeUnit({"30", "id"});
    readBoth();
    EXPECT_EQ(d.framecount, 0);
    EXPECT_EQ(m.s.framesleft, 0);
    EXPECT_EQ(m.s.aimtext, "30");
}

TEST_P(UnitFileTest, AnsFollowedByAMarkerGivesAFrameWithoutAnswerLines) {
    writeUnit({"30", "id", "only a question", "ans", "id", "next", "ans", "x", "id"});
    readBoth();
    EXPECT_EQ(d.framecount, 2);
    EXPECT_EQ(d.frames[0].question, "only a question");
    for (const auto& a : d.frames[0].answers) EXPECT_EQ(a, "");
    EXPECT_EQ(d.frames[1].answers[0], "x");
}

// The empty line before "abc" leaves no trace, while the one after it adds its own line break,
// hence two \r in a row.
TEST_P(UnitFileTest, EmptyLeadingQuestionLinesVanishLaterOnesStay) {
    writeUnit({"30", "id", "", "abc", "", "def", "ans", "x", "id"});
    readBoth();
    EXPECT_EQ(d.frames[0].question, "abc\r\rdef");
}

// Only the first "ans" of a frame ends the question. After it each line is an answer until a
// marker comes, so the second "ans" is kept as text.
TEST_P(UnitFileTest, AnAnswerLineMayReadAns) {
    writeUnit({"30", "id", "q", "ans", "ans", "id"});
    readBoth();
    EXPECT_EQ(d.framecount, 1);
    EXPECT_EQ(d.frames[0].answers[0], "ans");
}

TEST_P(UnitFileTest, SixteenAnswerLinesKeepFourteenAndShowTwoBoxes) {
    Lines lines{"30", "id"};
    for (int f = 0; f < 3; ++f) lines.insert(lines.end(), {"q", "ans", "a", "id"});
    lines.insert(lines.end(), {"long one", "ans"});
    for (int k = 1; k <= 16; ++k) lines.push_back("line " + std::to_string(k));
    lines.insert(lines.end(), {"id", "after", "ans", "z", "id"});
    writeUnit(lines);
    readBoth();
    EXPECT_EQ(d.framecount, 5);
    for (int k = 0; k < kAnswerLines; ++k) EXPECT_EQ(d.frames[3].answers[k], "line " + std::to_string(k + 1));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Frame # 3 answer is too long\rline 15");
    EXPECT_EQ(boxes.shown()[1].text, "Frame # 3 answer is too long\rline 16");
    for (const auto& box : boxes.shown()) {
        EXPECT_EQ(box.title, "Vantaro");
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
    }
    EXPECT_EQ(d.frames[4].question, "after");
}

// The enciphered text must be the same with either line end, since a stray \r would spoil the
// markers.
TEST_P(UnitFileTest, LinuxLineEndsReadTheSame) {
    std::string bytes;
    for (const char* line : {"30", "id", "q", "ans", "a", "id"})
        bytes += (m.s.encrypted ? encryptline(line, "VTR") : std::string(line)) + "\n";
    writeFile(unitPath(), bytes);
    readBoth();
    EXPECT_EQ(d.framecount, 1);
    EXPECT_EQ(d.frames[0].answers[0], "a");
}

// Both units fill row 0. The first leaves three answers there, so the second, with one, has to
// clear the other two.
TEST_P(UnitFileTest, ARowKeepsNoAnswerLineOfAnEarlierUnit) {
    writeUnit({"30", "id", "q", "ans", "1", "2", "3", "id"});
    readBoth();
    writeUnit({"30", "id", "q", "ans", "only", "id"});
    readBoth();
    EXPECT_EQ(d.frames[0].answers[0], "only");
    EXPECT_EQ(d.frames[0].answers[1], "");
    EXPECT_EQ(d.frames[0].answers[2], "");
}

// The largest unit allowed: every frame has all fourteen answer lines, so frame 1499 and answer 13
// are the last places in the tables.
TEST_P(UnitFileTest, FifteenHundredFramesAreRead) {
    Lines lines{"30", "id"};
    for (int f = 0; f < kMaxFrames; ++f) {
        lines.push_back("question " + std::to_string(f));
        lines.push_back("ans");
        for (int k = 0; k < kAnswerLines; ++k) lines.push_back("answer line " + std::to_string(k));
        lines.push_back("id");
    }
    writeUnit(lines);
    readBoth();
    EXPECT_EQ(d.framecount, kMaxFrames);
    EXPECT_EQ(d.frames[1499].question, "question 1499");
    EXPECT_EQ(d.frames[1499].answers[13], "answer line 13");
    EXPECT_TRUE(boxes.shown().empty());
}

// The loading pass skips line 2 raw: a line too long to decipher is never deciphered there,
// while the counting pass deciphers it and cannot use it.
TEST(UnitFileEnciphered, LoadingPassSkipsLineTwoRawCountingPassDeciphersIt) {
    TestWorld w;
    TempFolder& dir = w.dir;
    Module1& m = w.m;
    DrillState d;
    makeFolder(dir / "M");
    m.s.contentfolder = dir.path();
    m.s.modulenames[0] = "M";
    m.s.unitnames[0] = "U";
    m.s.unitnum = 0;
    m.s.encrypted = true;
    m.s.unitext = ".enc";
    auto enc = [](const std::string& s) { return encryptline(s, "VTR") + "\r\n"; };

    writeFile(dir / "M/U.enc",
              enc("30") + std::string(40000, 'x') + "\r\n" + enc("q") + enc("ans") + enc("a") + enc("id"));
    // Called without countframes before it, because the counting pass refuses this file.
    loadframes(m, d);
    EXPECT_EQ(d.frames[0].question, "q");
    EXPECT_EQ(d.frames[0].answers[0], "a");
    try {
        countframes(m, d);
        FAIL() << "the counting pass deciphers line 2";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.isContentError());
        EXPECT_EQ(e.line(), 2);
    }

    // A plain "id" on line 2 is not the marker once deciphered.
    writeFile(dir / "M/U.enc", enc("30") + "id\r\n" + enc("q") + enc("ans") + enc("a") + enc("id"));
    EXPECT_THROW(countframes(m, d), ProgramError);
    writeFile(dir / "M/U.enc", enc("30") + enc("norand") + enc("q") + enc("ans") + enc("a") + enc("id"));
    countframes(m, d);
    EXPECT_EQ(d.framecount, 1);
    EXPECT_FALSE(d.shuffle);
}

TEST_P(UnitFileTest, AFileThatBreaksTheFormatIsRefusedWithItsLineAndFault) {
    Lines tooMany{"30", "id"};
    for (int f = 0; f <= kMaxFrames; ++f) tooMany.insert(tooMany.end(), {"q", "ans", "id"});
    struct Case {
        const char* name;
        Lines lines;  // empty: no file at all
        // Tells the missing file from the empty one, as neither has any lines.
        bool noFile;
        // Counted from 1, with 0 for a fault of the file as a whole. A file that ends inside a
        // frame is reported at that frame's first line: in "ends before ans" that is 7, though the
        // file has 8 lines.
        int line;
        std::string what;
    } cases[] = {
        {"missing file", {}, true, 0, "The unit file does not exist."},
        {"empty file", {}, false, 1, "The unit file is empty: line 1 must hold the aim."},
        {"no line 2",
         {"30"},
         false,
         2,
         "The unit file has no line 2: it must be a marker line (id, norand or noskip)."},
        {"line 2 not a marker",
         {"30", "ID", "q", "ans", "id"},
         false,
         2,
         "Line 2 must be a marker line (id, norand or noskip), not \"ID\"."},
        {"marker as aim",
         {"id", "id", "q", "ans", "id"},
         false,
         1,
         "Line 1 must hold the aim, not the marker word \"id\"."},
        {"ends before ans",
         {"30", "id", "q", "ans", "a", "id", "question", "more"},
         false,
         7,
         "The file ends inside the frame that begins at line 7, before its line \"ans\"."},
        {"ends before the closing marker",
         {"30", "id", "q", "ans", "a"},
         false,
         3,
         "The file ends inside the frame that begins at line 3, before the marker line that closes it."},
        {"empty line after the last marker",
         {"30", "id", "q", "ans", "a", "id", ""},
         false,
         7,
         "Nothing may follow the marker line that closes the last frame (line 6), not even an empty line."},
        {"marker word as a question line",
         {"30", "id", "q", "norand", "ans", "a", "id"},
         false,
         4,
         "The marker word \"norand\" stands among the question lines of the frame that begins at line 3; a "
         "question line cannot be a marker word."},
        {"more than 1500 frames", tooMany, false, 2 + 3 * 1501, "The unit holds more than 1500 frames."},
    };
    // The missing file has to be the first case, since each later one leaves a file at the same
    // path. The descriptions are the same for both kinds of content, so a quoted word must appear
    // deciphered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.noFile) {
            writeUnit(c.lines);
        } else if (pathExists(unitPath())) {
            FAIL() << "fixture left over";
        }
        try {
            countframes(m, d);
            ADD_FAILURE() << "accepted";
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
            EXPECT_EQ(e.file(), unitPath());
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.description(), c.what);
        }
        expectEveryFileClosed();
    }
}

TEST_P(UnitFileTest, NamesThatLeaveTheirFolderAreRefusedBeforeAnyFileIsOpened) {
    // This is the file that "../Grammar" would lead to. It exists, so the refusal cannot come from
    // a missing file.
    writeFile(dir / ("Grammar" + m.s.unitext), "30\r\nid\r\n");
    for (const char* unit : {"..", "../Grammar", "a/b", "."}) {
        m.s.unitnames[5] = unit;
        EXPECT_THROW(countframes(m, d), ProgramError) << unit;
        EXPECT_THROW(loadframes(m, d), ProgramError) << unit;
    }
    // Puts back a good unit name, so that the module name is the only fault left.
    m.s.unitnames[5] = "Unit 1";
    m.s.modulenames[2] = "..";
    EXPECT_THROW(countframes(m, d), ProgramError);
    // Zero calls of either kind show that the names are checked before the disk is asked anything.
    EXPECT_EQ(disk.count(DiskOp::Open), 0);
    EXPECT_EQ(disk.count(DiskOp::FileExists), 0);
}

// A bad index is a fault of the caller and not of the content, so it is told by its error number.
TEST_P(UnitFileTest, AnIndexOutsideTheNameTablesIsError9) {
    m.s.unitnum = 24;
    try {
        countframes(m, d);
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), errnum::SubscriptOutOfRange);
    }
}

TEST_P(UnitFileTest, ADiskErrorWhileReadingPassesOnAndClosesTheFile) {
    writeUnit({"30", "id", "q", "ans", "a", "id"});
    // The fault strikes a read, when the file is already open. The error must come out with its
    // number unchanged, and the file must still be closed.
    disk.fail({DiskOp::ReadLine, "Unit 1", 0, 71, 1});
    try {
        countframes(m, d);
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), 71);
    }
    expectEveryFileClosed();
}
