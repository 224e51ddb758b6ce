#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Module1.h"
#include "drill/DrillState.h"
#include "drill/UnitLoad.h"
#include "files/LineCipher.h"
#include "files/UnitFile.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "tests/support/TestWorld.h"

namespace {

// An enciphered unit written line by line, each line either enciphered or stored as given.
class StoredWordsTest : public ::testing::Test, protected TestWorld {
protected:
    DrillState d;

    void SetUp() override {
        makeFolder(dir / "M");
        m.s.contentfolder = dir.path();
        m.s.modulenames[0] = "M";
        m.s.unitnames[0] = "U";
        m.s.encrypted = true;
        m.s.unitext = ".enc";
    }
    struct Line {
        std::string text;
        bool raw = false;  // stored as given, not enciphered
    };
    void write(const std::vector<Line>& lines) {
        std::string bytes;
        for (const auto& l : lines) bytes += (l.raw ? l.text : encryptline(l.text, "VTR")) + "\r\n";
        writeFile(dir / "M/U.enc", bytes);
    }
    ProgramError countError() {
        try {
            countframes(m, d);
        } catch (const ProgramError& e) {
            return e;
        }
        ADD_FAILURE() << "the counting pass took the unit";
        return ProgramError::of(5);
    }
};

}  // namespace

// A stored line that reads "id" without deciphering is no marker in an enciphered unit: it
// deciphers to other text, so the frame goes on to the next marker.
TEST_F(StoredWordsTest, AWordStoredPlainIsOrdinaryTextInAnEncipheredUnit) {
    write({{"5"}, {"id"}, {"q"}, {"ans"}, {"id", true}, {"ans", true}, {"noskip", true}, {"norand"}});
    countframes(m, d);
    EXPECT_EQ(d.framecount, 1);
    EXPECT_FALSE(d.shuffle);
    EXPECT_TRUE(d.removable);
    loadframes(m, d);
    EXPECT_EQ(d.frames[0].answers[0], decryptline("id", "VTR"));
    EXPECT_EQ(d.frames[0].answers[2], decryptline("noskip", "VTR"));
}

// Every word is found by its enciphered form, also where the enciphered form is that of
// another length of key.
TEST_F(StoredWordsTest, EveryWordIsFoundEnciphered) {
    for (const char* key : {"VTR", "ab", "Q"}) {
        services.cipherkey = key;
        std::string bytes;
        for (const char* line : {"5", "id", "q", "ans", "a", "noskip", "ans", "norand", "r", "ans", "id"})
            bytes += encryptline(line, key) + "\r\n";
        writeFile(dir / "M/U.enc", bytes);
        countframes(m, d);
        EXPECT_EQ(d.framecount, 3) << key;
        EXPECT_FALSE(d.shuffle) << key;
        EXPECT_FALSE(d.removable) << key;
    }
}

TEST_F(StoredWordsTest, AMarkerAmongTheQuestionLinesIsNamedPlain) {
    write({{"5"}, {"id"}, {"q"}, {"noskip"}, {"ans"}, {"id"}});
    ProgramError e = countError();
    EXPECT_TRUE(e.isContentError());
    EXPECT_EQ(e.line(), 4);
    EXPECT_NE(e.description().find("\"noskip\""), std::string::npos) << e.description();
}

TEST_F(StoredWordsTest, ALineTooLongToDecipherIsRefusedWhereItStands) {
    write({{"5"}, {"id"}, {"q"}, {"ans"}, {std::string(32767, 'a'), true}, {"id"}});
    ProgramError e = countError();
    EXPECT_TRUE(e.isContentError());
    EXPECT_EQ(e.line(), 5);
    EXPECT_NE(e.description().find("too long to decipher"), std::string::npos) << e.description();
}

// In a plain unit a line as long is ordinary text.
TEST_F(StoredWordsTest, APlainUnitTakesLongLines) {
    m.s.encrypted = false;
    m.s.unitext = ".txt";
    writeFile(dir / "M/U.txt", "5\r\nid\r\nq\r\nans\r\n" + std::string(40000, 'a') + "\r\nid\r\n");
    countframes(m, d);
    EXPECT_EQ(d.framecount, 1);
}
