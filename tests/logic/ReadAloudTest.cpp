// Reading aloud without a speech engine: what the drill screen asks its speech to read, and the
// module's voice from its speech.txt.
#include <gtest/gtest.h>

#include <vector>

#include "drill/ReadAloud.h"
#include "files/SpeechFile.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FakeSpeech.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"

namespace {

AnswerLines linesOf(const std::vector<std::string>& lines) {
    AnswerLines out;
    for (const std::string& line : lines) out.append(line);
    return out;
}

}  // namespace

TEST(ReadAloud, NothingIsReadUntilAskedFor) {
    FakeSpeech speech;
    ReadAloud read(&speech);
    EXPECT_FALSE(read.on());
    read.question("What is 2 + 2?");
    read.answer(linesOf({"4"}));
    EXPECT_TRUE(speech.said.empty());
}

TEST(ReadAloud, TheQuestionAsItShowsThenTheAnswerLinesThatHoldText) {
    FakeSpeech speech;
    ReadAloud read(&speech);
    read.setOn(true);
    read.setLocale("fr_FR");
    read.question("Le chat\r\nnoir\rest\nici");
    read.answer(linesOf({"the cat", "", "  ", "is black"}));
    const std::vector<FakeSpeech::Said> expected{{"Le chat\nnoir\nest\nici", "fr_FR"}, {"the cat\nis black", "fr_FR"}};
    EXPECT_EQ(speech.said, expected);
}

TEST(ReadAloud, AnEmptyQuestionOrAnswerIsNotRead) {
    FakeSpeech speech;
    ReadAloud read(&speech);
    read.setOn(true);
    read.question("\r\n");
    read.answer(linesOf({}));
    EXPECT_TRUE(speech.said.empty());
}

TEST(ReadAloud, WithoutSpeechItCannotBeTurnedOnAndSaysWhy) {
    FakeSpeech speech;
    speech.reason = "No speech engine is installed.";
    ReadAloud read(&speech);
    read.setOn(true);
    EXPECT_FALSE(read.on());
    EXPECT_EQ(read.unavailable(), "No speech engine is installed.");
    read.question("Q");
    EXPECT_TRUE(speech.said.empty());

    ReadAloud none(nullptr);
    none.setOn(true);
    EXPECT_FALSE(none.on());
    EXPECT_FALSE(none.unavailable().empty());
    none.question("Q");  // nothing to read it with, and no fault
}

TEST(SpeechFile, TheLocaleOnItsFirstLine) {
    TempFolder dir;
    PosixDisk disk;
    const ContentPlace place{dir.path(), "VTR", false, ".txt"};
    makeFolder(dir / "Mots");
    const std::string path = speechFilePath(place, "Mots");
    EXPECT_EQ(path, dir / "Mots/speech.txt");
    EXPECT_EQ(readSpeechLocale(disk, path), "");  // no file: the desktop's language
    struct Case {
        const char* bytes;
        const char* locale;
    };
    const Case cases[] = {
        {"fr_FR\r\n", "fr_FR"},           {" \tde_DE  \r\nignored\r\n", "de_DE"},
        {"\xEF\xBB\xBFpt_BR\n", "pt_BR"}, {"", ""},
        {"   \r\nfr_FR\r\n", ""},         {"es", "es"},
    };
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        EXPECT_EQ(readSpeechLocale(disk, path), c.locale) << c.bytes;
    }
}

TEST(SpeechFile, AFileThatCannotBeReadIsAnErrorThatNamesIt) {
    TempFolder dir;
    PosixDisk real;
    const std::string path = dir / "speech.txt";
    writeFile(path, "fr_FR\r\n");
    for (DiskOp op : {DiskOp::Open, DiskOp::ReadLine}) {
        FaultyDisk disk(real);
        disk.fail({op, "speech.txt", 0, 57, 1});
        try {
            readSpeechLocale(disk, path);
            ADD_FAILURE() << diskOpName(op) << " failed and the reading went on";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), 57) << diskOpName(op);
            EXPECT_EQ(e.file(), path) << diskOpName(op);
        }
    }
}
