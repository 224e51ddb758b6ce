// The content readers as the chart and the content tool call them: a disk, a folder and the key
// in, a value out; and the drill program's adapters lending the frame table without a copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Module1.h"
#include "drill/DrillState.h"
#include "drill/UnitLoad.h"
#include "files/ContentPlace.h"
#include "files/ContentProblems.h"
#include "files/FileSteps.h"
#include "files/LineCipher.h"
#include "files/ModuleList.h"
#include "files/UnitFile.h"
#include "files/UnitList.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kKey = "VTR";

// Enciphers the text of each line and leaves the line end plain, so an enciphered file still
// splits into the same lines.
std::string crlf(const std::vector<std::string>& lines, bool encipher = false) {
    std::string bytes;
    for (const auto& line : lines) bytes += (encipher ? encryptline(line, kKey) : line) + "\r\n";
    return bytes;
}

// Every problem kept, the reading going on.
class KeptErrors : public ContentProblems {
public:
    std::vector<ProgramError> errors;

protected:
    void onError(const ProgramError& problem) override { errors.push_back(problem); }
};

// Each test runs twice, with plain content and with enciphered content. The parameter decides the
// extension, the cipher switch and the bytes SetUp writes, while the expected values stay the same
// for both.
class ContentReaders : public ::testing::TestWithParam<bool> {
protected:
    bool enciphered() const { return GetParam(); }
    ContentPlace place() const { return ContentPlace{dir.path(), kKey, enciphered(), enciphered() ? ".enc" : ".txt"}; }
    void SetUp() override {
        makeFolder(dir / "Grammar");
        // The module list itself is written plain in both cases. Its line "encrypt" is the cipher
        // switch and must not come out as a module name.
        writeFile(dir / "modules.txt", crlf(enciphered() ? std::vector<std::string>{"Grammar", "encrypt", "Maths"}
                                                         : std::vector<std::string>{"Grammar", "Maths"}));
        const std::string ext = enciphered() ? ".enc" : ".txt";
        writeFile(dir / ("Grammar/units" + ext), crlf({"Commas", "Commas", "Full stops"}, enciphered()));
        writeFile(dir / ("Grammar/Commas" + ext),
                  crlf({"20 a minute", "norand", "q1", "ans", "a1", "id", "q2", "line 2", "ans", "id"}, enciphered()));
    }
    TempFolder dir;
    PosixDisk disk;
};

// Gives the two runs readable names in the test output instead of 0 and 1.
std::string plainOrEnciphered(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Enciphered" : "Plain";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Content, ContentReaders, ::testing::Bool(), plainOrEnciphered);

TEST_P(ContentReaders, TheModuleListGivesItsNamesAndTheCipherSwitch) {
    PlainSteps straight;
    ModuleListWatch unwatched;
    const ModuleList modules = readModuleList(disk, dir.path(), straight, unwatched);
    EXPECT_EQ(modules.names, (std::vector<std::string>{"Grammar", "Maths"}));
    EXPECT_EQ(modules.encrypted, enciphered());
}

TEST_P(ContentReaders, TheUnitListGivesItsUnitsWithTheirLinesAndTellsTheNameTwice) {
    KeptErrors problems;
    const UnitList units = readUnitList(disk, place(), "Grammar", problems);
    EXPECT_EQ(units.path, dir / ("Grammar/units" + place().unitext));
    EXPECT_EQ(units.names, (std::vector<std::string>{"Commas", "Full stops"}));
    EXPECT_EQ(units.lines, (std::vector<int>{1, 3}));
    ASSERT_EQ(problems.errors.size(), 1u);
    EXPECT_EQ(problems.errors[0].line(), 2);
}

TEST_P(ContentReaders, TheUnitDeckHoldsFramesOrderRuleRemovabilityAimAndTextCode) {
    KeptErrors problems;
    const std::optional<UnitDeck> deck = readUnitDeck(disk, place(), UnitName{"Grammar", "Commas"}, problems);
    ASSERT_TRUE(deck);
    EXPECT_TRUE(problems.errors.empty());
    EXPECT_EQ(deck->framecount, 2);
    EXPECT_FALSE(deck->shuffle);
    EXPECT_TRUE(deck->removable);
    EXPECT_EQ(deck->text, TextCode::Utf8);
    EXPECT_EQ(deck->aim, 20.0);
    EXPECT_EQ(deck->frames[1].question, "q2\rline 2");
    EXPECT_EQ(deck->frames[0].answers[0], "a1");
    // Reading the aim by itself must agree with the aim found while reading the whole deck.
    EXPECT_EQ(readUnitAim(disk, place(), UnitName{"Grammar", "Commas"}), 20.0);
}

TEST_P(ContentReaders, AUnitTheCountRefusesGivesNoDeckAndTheFirstErrorOfTheDrill) {
    const std::string ext = place().unitext;
    writeFile(dir / ("Grammar/Commas" + ext), crlf({"20", "id", "q", "norand", "ans", "a", "id"}, enciphered()));
    KeptErrors problems;
    EXPECT_FALSE(readUnitDeck(disk, place(), UnitName{"Grammar", "Commas"}, problems));
    ASSERT_FALSE(problems.errors.empty());
    // The same file read with two ways of taking problems: KeptErrors collects them, this one
    // throws the first. File, line and text must agree, so a content check reports what the drill
    // would stop at.
    FirstErrorThrown drill;
    UnitDeck deck;
    try {
        countUnit(disk, place(), UnitName{"Grammar", "Commas"}, deck, drill);
        FAIL() << "counted";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.file(), problems.errors[0].file());
        EXPECT_EQ(e.line(), problems.errors[0].line());
        EXPECT_EQ(e.description(), problems.errors[0].description());
    }
}

// The unit start's passes lend the drill state's rows to the reader and take them back: the
// table's storage is the same before and after, never copied.
TEST_P(ContentReaders, TheDrillProgramsPassesKeepTheFrameTablesStorage) {
    PlainWorld w;
    w.m.s.contentfolder = dir.path();
    w.m.s.encrypted = enciphered();
    w.m.s.unitext = place().unitext;
    w.m.s.modulenames[0] = "Grammar";
    w.m.s.modulenum = 0;
    w.m.s.unitnames[0] = "Commas";
    w.m.s.unitnum = 0;
    DrillState d;
    // Used for its address alone: had the rows been copied to new storage on the way to the reader
    // or back, the address would differ after the two passes.
    const Frame* rows = d.frames.data();
    countframes(w.m, d);
    loadframes(w.m, d);
    EXPECT_EQ(d.frames.data(), rows);
    // The table keeps its full number of rows; framecount says how many of them are in use, here
    // 2.
    EXPECT_EQ(d.frames.size(), static_cast<std::size_t>(kFrameRows));
    EXPECT_EQ(d.framecount, 2);
    EXPECT_FALSE(d.shuffle);
    EXPECT_EQ(w.m.s.framesleft, 2);
    EXPECT_EQ(w.m.s.aimtext, "20");
    EXPECT_EQ(d.frames[1].question, "q2\rline 2");
}
