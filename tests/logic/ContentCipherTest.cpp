/*
 * Checks the enciphering of content at two levels: cipherLines on lines in memory, and
 * runCipherTool, which reads a file, converts its lines and writes the result. Lines are converted
 * one by one and must stay lines, so a result holding a line break is refused with file, line and
 * character. The tool turns such refusals and disk errors into an exit code and a message. Its
 * output file changes only when the whole conversion has succeeded, which several tests check by
 * looking at the old content.
 */
#include <gtest/gtest.h>

#include "core/CipherTool.h"
#include "core/Version.h"
#include "files/ContentCipher.h"
#include "files/LineCipher.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/Replacements.h"

namespace {

// A line whose second character enciphers (key "VTR": it meets 'R', 82) to the byte given.
std::string lineBecoming(char wanted) {
    // The cipher adds the key's byte modulo 256, so the byte wanted is the result less 82. For a
    // carriage return that is 13 - 82 + 256 = 187, and 187 + 82 = 269 wraps back to 13; for a line
    // feed it is 184. Adding 256 keeps the value positive before the cast.
    std::string line = "ab";
    line[1] = static_cast<char>(static_cast<unsigned char>(wanted) - 82 + 256);
    return line;
}

// Holds the paths, disk and message that a run of the tool needs. The setting's key is fixed to
// "VTR" in run(), so a test that needs another setting or another disk calls runCipherTool itself.
class ContentCipherFiles : public ::testing::Test {
protected:
    std::string in() const { return temp / "in.txt"; }
    std::string out() const { return temp / "out.enc"; }

    // Runs the tool as its command line would and returns the exit code.
    int run(const std::vector<std::string>& arguments) { return runCipherTool(arguments, disk, "VTR", message); }

    TempFolder temp;
    PosixDisk disk;
    std::string message;
};

}  // namespace

// The key starts afresh on each line, so a line's result doesn't depend on its neighbours: both
// "id" lines encipher alike. Deciphering all of them must give back the start.
TEST(CipherLines, EveryLineGoesThroughTheLineCipherOnItsOwn) {
    std::vector<std::string> plain{"30 a minute", "id", "What is 7 x 8?", "ans", "56", "id"};
    auto enciphered = cipherLines(plain, CipherDirection::Encipher, "VTR", "u.txt");
    ASSERT_EQ(enciphered.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(enciphered[i], encryptline(plain[i], "VTR"));
    EXPECT_EQ(cipherLines(enciphered, CipherDirection::Decipher, "VTR", "u.enc"), plain);
}

TEST(CipherLines, RefusesALineWhoseResultWouldHoldALineBreak) {
    struct Case {
        CipherDirection direction;
        char breakChar;
        const char* says;
    };
    for (const Case& c : {Case{CipherDirection::Encipher, '\r',
                               "Enciphered, character 2 of the line becomes a "
                               "carriage return (13)"},
                          Case{CipherDirection::Encipher, '\n',
                               "Enciphered, character 2 of the line becomes a "
                               "line feed (10)"},
                          Case{CipherDirection::Decipher, '\n',
                               "Deciphered, character 2 of the line becomes a "
                               "line feed (10)"}}) {
        // Deciphering subtracts, so here the second byte is the break plus 82: 10 + 82 = 92 gives
        // back 10.
        std::string bad = c.direction == CipherDirection::Encipher
                              ? lineBecoming(c.breakChar)
                              : std::string("x") + static_cast<char>(c.breakChar + 82);
        std::vector<std::string> lines{"fine", "also fine", bad, "never reached"};
        // For deciphering, the other lines must be in enciphered form so that the third is the
        // first to fail. Index 2 is skipped because it was built as enciphered bytes already.
        if (c.direction == CipherDirection::Decipher)
            for (std::size_t i : {0u, 1u, 3u}) lines[i] = encryptline(lines[i], "VTR");
        try {
            cipherLines(lines, c.direction, "VTR", "Unit 1.txt");
            ADD_FAILURE() << "no refusal for " << int(c.breakChar);
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
            EXPECT_EQ(e.file(), "Unit 1.txt");
            EXPECT_EQ(e.line(), 3);
            EXPECT_NE(e.description().find(c.says), std::string::npos) << e.description();
        }
    }
}

// The position a refusal gives is a character of the text the teacher sees, however many bytes
// the characters before it take: "ж" and "и" are two bytes each in UTF-8.
TEST(CipherLines, ARefusalCountsCharactersNotBytes) {
    // In жизнь the sixth byte, B7 (183), meets 'V' (86): 269 - 256 = 13. At two bytes a letter it
    // belongs to character 3. In ложка the second byte, BB, meets 'R' and gives 13 within
    // character 1. The lone B8 in "x\xB8y" is not valid UTF-8 and counts as a character by itself.
    struct Case {
        CipherDirection direction;
        std::string text;  // the line before enciphering, or after deciphering
        const char* says;
    } cases[] = {
        {CipherDirection::Encipher, "\xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C",  // жизнь: 0xB7 + 'V' wraps to 13
         "Enciphered, character 3 of the line becomes a carriage return (13)"},
        {CipherDirection::Encipher, "\xD0\xBB\xD0\xBE\xD0\xB6\xD0\xBA\xD0\xB0",  // ложка: its first character
         "Enciphered, character 1 of the line becomes a carriage return (13)"},
        {CipherDirection::Encipher, "x\xB8y", "Enciphered, character 2 of the line becomes a line feed (10)"},
        {CipherDirection::Decipher, "\xD0\xB6\xD0\xB8\n\xD0\xBD\xD1\x8C",
         "Deciphered, character 3 of the line becomes a line feed (10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // When deciphering, the text with its line feed is the wanted result, so it is enciphered
        // first; encryptline itself doesn't refuse it.
        const std::string line = c.direction == CipherDirection::Encipher ? c.text : encryptline(c.text, "VTR");
        // rfind with position 0 can match only at the start, so this means "begins with"; the
        // message goes on after the part compared. The text must be the same whether it is
        // returned here or thrown by cipherLines below.
        EXPECT_EQ(cipherLineFault(line, c.direction, "VTR").rfind(c.says, 0), 0u)
            << cipherLineFault(line, c.direction, "VTR");
        try {
            cipherLines({line}, c.direction, "VTR", "u.txt");
            ADD_FAILURE() << "no refusal";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.description().rfind(c.says, 0), 0u) << e.description();
        }
    }
}

// An 'a' (97) plus any letter of the key gives 179, 181 or 183, none a line break, so length alone
// decides. The limit is counted in bytes.
TEST(CipherLines, TakesTheLongestLineAndRefusesOneMore) {
    std::vector<std::string> longest{std::string(32766, 'a')};
    EXPECT_EQ(cipherLines(longest, CipherDirection::Encipher, "VTR", "u.txt")[0].size(), 32766u);
    std::vector<std::string> tooLong{"short", std::string(32767, 'a')};
    try {
        cipherLines(tooLong, CipherDirection::Encipher, "VTR", "u.txt");
        FAIL() << "no refusal";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.description(), "The line is 32767 bytes long; the cipher takes at most 32766.");
    }
}

TEST_F(ContentCipherFiles, RoundTripGivesTheLinesBackWithCrLfEnds) {
    writeFile(in(), "30 a minute\r\nid\r\nWhat is 7 x 8?\r\nans\r\n56\r\nid\r\n");
    ASSERT_EQ(run({"encrypt", in(), out()}), 0) << message;
    EXPECT_TRUE(message.empty());
    std::string enciphered = readFile(out());
    // Line ends are written as they are, outside the cipher, so the enciphered file still splits
    // into the same lines.
    EXPECT_EQ(enciphered, encryptline("30 a minute", "VTR") + "\r\n" + encryptline("id", "VTR") + "\r\n" +
                              encryptline("What is 7 x 8?", "VTR") + "\r\n" + encryptline("ans", "VTR") + "\r\n" +
                              encryptline("56", "VTR") + "\r\n" + encryptline("id", "VTR") + "\r\n");
    ASSERT_EQ(run({"decrypt", out(), temp / "back.txt"}), 0) << message;
    // Byte equality holds because the input already had CR LF ends; other ends would come back as
    // CR LF.
    EXPECT_EQ(readFile(temp / "back.txt"), readFile(in()));
}

// All three texts are the same three lines, the middle one empty. In the last, CR LF is one end
// and the LF after it a second. A final line without an end gets one on writing.
TEST_F(ContentCipherFiles, LoneCrAndLoneLfEndLinesToo) {
    const std::string crLf =
        encryptline("one", "VTR") + "\r\n" + encryptline("", "VTR") + "\r\n" + encryptline("three", "VTR") + "\r\n";
    for (const char* text : {"one\r\rthree", "one\n\nthree\n", "one\r\n\nthree\r"}) {
        writeFile(in(), text);
        ASSERT_EQ(run({"encrypt", in(), out()}), 0) << message;
        EXPECT_EQ(readFile(out()), crLf);
    }
}

// No bytes means no lines, not one empty line, so not even a CR LF is written.
TEST_F(ContentCipherFiles, AnEmptyFileStaysEmpty) {
    writeFile(in(), "");
    ASSERT_EQ(run({"encrypt", in(), out()}), 0) << message;
    EXPECT_EQ(readFile(out()), "");
}

TEST_F(ContentCipherFiles, TheKeyOptionWinsOverTheSetting) {
    writeFile(in(), "Grammar\r\n");
    // A key given in small letters works as its capitals: "abc" enciphers as "ABC".
    ASSERT_EQ(run({"encrypt", "--key", "abc", in(), out()}), 0) << message;
    EXPECT_EQ(readFile(out()), encryptline("Grammar", "ABC") + "\r\n");
    ASSERT_EQ(runCipherTool({"encrypt", in(), out()}, disk, "QQQ", message), 0);
    EXPECT_EQ(readFile(out()), encryptline("Grammar", "QQQ") + "\r\n");
}

TEST_F(ContentCipherFiles, ARefusedLineLeavesTheOutputUntouchedAndSaysWhere) {
    // The bad line is the third of four, so good lines come before it; they must not reach the
    // output either.
    writeFile(in(), "30\r\nid\r\n" + lineBecoming('\n') + "\r\nans\r\n");
    writeFile(out(), "old content\r\n");
    EXPECT_EQ(run({"encrypt", in(), out()}), 1);
    EXPECT_EQ(message, "vantaro-cipher: " + in() +
                           ", line 3: Enciphered, character 2 of the line becomes a line feed (10), so the line "
                           "would not read back as one line.");
    EXPECT_EQ(readFile(out()), "old content\r\n");
    // The refused run must also leave no replacement file behind in the folder.
    EXPECT_TRUE(replacementsIn(temp.path()).empty());

    // The second kind of refusal, a line over 32766 bytes, keeps the old output in the same way.
    writeFile(in(), "ok\r\n" + std::string(40000, 'x') + "\r\n");
    EXPECT_EQ(run({"encrypt", in(), out()}), 1);
    EXPECT_NE(message.find(", line 2: The line is 40000 bytes long"), std::string::npos) << message;
    EXPECT_EQ(readFile(out()), "old content\r\n");
}

// The message names the path at fault and tells a missing file from a missing folder: in the
// second run the input is fine, so the output path is the one named.
TEST_F(ContentCipherFiles, AMissingInputOrOutputFolderIsNamed) {
    writeFile(out(), "old\r\n");
    EXPECT_EQ(run({"encrypt", temp / "none.txt", out()}), 1);
    EXPECT_EQ(message, "vantaro-cipher: " + (temp / "none.txt") + ": File not found");
    EXPECT_EQ(readFile(out()), "old\r\n");

    writeFile(in(), "x\r\n");
    EXPECT_EQ(run({"encrypt", in(), temp / "no/such/out.enc"}), 1);
    EXPECT_EQ(message, "vantaro-cipher: " + (temp / "no/such/out.enc") + ": Path not found");
}

// A file name holding ESC and BEL reaches the terminal escaped.
TEST_F(ContentCipherFiles, ControlCharactersInTheMessageAreShownEscaped) {
    EXPECT_EQ(run({"encrypt", temp / "\x1b]0;x\x07\x1b[2Jnone.txt", out()}), 1);
    // The doubled backslashes make the expected text the four visible characters \x1b, not the
    // control byte; the two checks below make sure the raw bytes are gone.
    EXPECT_EQ(message, "vantaro-cipher: " + (temp / "\\x1b]0;x\\x07\\x1b[2Jnone.txt") + ": File not found");
    EXPECT_EQ(message.find('\x1b'), std::string::npos);
    EXPECT_EQ(message.find('\x07'), std::string::npos);
}

TEST_F(ContentCipherFiles, AFailedWriteKeepsTheOldOutput) {
    writeFile(in(), "a\r\nb\r\nc\r\n");
    writeFile(out(), "old\r\n");
    {
        // The real disk is declared first because the faulty one works through it and so must be
        // destroyed before it.
        PosixDisk real;
        FaultyDisk faulty{real};
        FaultyDisk::Fault f;
        f.op = DiskOp::WriteLine;
        // This number reaches the user as "Disk full", with the path of the output and not of the
        // input.
        f.number = 61;
        f.atCall = 0;
        faulty.fail(f);
        std::string said;
        EXPECT_EQ(runCipherTool({"encrypt", in(), out()}, faulty, "VTR", said), 1);
        EXPECT_EQ(said, "vantaro-cipher: " + out() + ": Disk full");
    }  // the disk drops what it had not finished
    EXPECT_EQ(readFile(out()), "old\r\n");
    EXPECT_TRUE(replacementsIn(temp.path()).empty());
}

// With one path for both, the input must have been read before the result takes its place.
TEST_F(ContentCipherFiles, TheInputMayBeTheOutput) {
    writeFile(in(), "Vocabulary\r\n");
    ASSERT_EQ(run({"encrypt", in(), in()}), 0) << message;
    EXPECT_EQ(readFile(in()), encryptline("Vocabulary", "VTR") + "\r\n");
}

// Exit code 2 is for a wrong command line, apart from 1 for a refused line or a failed file. In
// {"encrypt", "--key", "a", "b"} the option takes "a" as the key, which leaves one file name where
// two are needed.
TEST_F(ContentCipherFiles, AWrongCommandLineGivesTheUsage) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{{},
                                                                       {"encrypt"},
                                                                       {"encrypt", "a"},
                                                                       {"shuffle", "a", "b"},
                                                                       {"encrypt", "--key", "a", "b"},
                                                                       {"encrypt", "--key"},
                                                                       {"decrypt", "a", "b", "c"}}) {
        EXPECT_EQ(run(arguments), 2);
        EXPECT_EQ(message, kCipherToolUsage);
    }
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(message, kCipherToolUsage);
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(message, std::string("vantaro-cipher ") + kVantaroVersion);
    // Only alone: with more it is a wrong command line, never a file name.
    EXPECT_EQ(run({"--version", "a", "b"}), 2);
}
