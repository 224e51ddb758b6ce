// Enciphering and deciphering a whole content folder: the sample becomes the enciphered sample
// and back byte for byte, every refusal comes before anything is written, and a disk failure at
// any step leaves the folder exactly as it was.
#include <gtest/gtest.h>

#include <string>

#include "files/LineCipher.h"
#include "platform/ProgramError.h"
#include "tests/content/ContentWorld.h"
#include "tools/content/FolderCipher.h"

namespace {

constexpr const char* kKey = "VTR";
const std::string kPlain = VANTARO_SAMPLE "/plain";
const std::string kEncrypted = VANTARO_SAMPLE "/encrypted";

// Each test works on its own copy of a sample, made at folder() inside a temporary folder, so the
// samples themselves stay as they are. copy() needs folder() to hold none of the files yet: tests
// that start over remove it first.
class FolderCipher : public ::testing::Test {
protected:
    std::string folder() const { return dir / "content"; }
    void copy(const std::string& from) { copyFolder(from, folder()); }
    FolderCipherResult run(CipherDirection direction, Disk& on) { return cipherFolder(on, folder(), direction, kKey); }
    FolderCipherResult run(CipherDirection direction) { return run(direction, disk); }
    // The refusal of a run, which must leave the folder untouched.
    ProgramError refusal(CipherDirection direction) {
        const Snapshot before = snapshot(folder());
        try {
            run(direction);
        } catch (const ProgramError& e) {
            EXPECT_EQ(snapshot(folder()), before);
            return e;
        }
        // A run that went through is marked as a failure here, and the made-up error only gives
        // the caller something to compare. FAIL() would not compile, as it returns no value from a
        // function that needs one.
        ADD_FAILURE() << "no refusal";
        return ProgramError(0, "");
    }

    TempFolder dir;
    PosixDisk disk;
};

TEST_F(FolderCipher, TheSampleBecomesTheEncipheredSampleAndBack) {
    copy(kPlain);
    const FolderCipherResult result = run(CipherDirection::Encipher);
    EXPECT_EQ(result.modules, 3);
    EXPECT_EQ(result.files, 12);
    EXPECT_EQ(snapshot(folder()), snapshot(kEncrypted));
    run(CipherDirection::Decipher);
    EXPECT_EQ(snapshot(folder()), snapshot(kPlain));
}

TEST_F(FolderCipher, RefusalsComeBeforeAnythingIsWritten) {
    // Each case spoils a fresh copy of the plain sample in one way and states the error expected.
    // In a description, {} stands for the folder, whose path is known only when the test runs.
    struct Case {
        const char* what;
        CipherDirection direction;
        std::function<void(const std::string& folder)> spoil;
        std::string file;  // relative to the folder
        // 0 where the error is about the file as a whole and names no line.
        int line;
        std::string description;
    } cases[] = {
        {"enciphered already", CipherDirection::Encipher,
         [](const std::string& f) { writeFile(f + "/modules.txt", "Grammar\r\nencrypt\r\n"); }, "modules.txt", 0,
         "The content is enciphered already: the list holds ENCRYPT."},
        {"not enciphered", CipherDirection::Decipher, [](const std::string&) {}, "modules.txt", 0,
         "The content is not enciphered: the list holds no ENCRYPT."},
        {"a unit file missing", CipherDirection::Encipher,
         [](const std::string& f) { std::filesystem::remove(f + "/Grammar/Concision.txt"); }, "Grammar/units.txt", 1,
         "The file {}/Grammar/Concision.txt does not exist, which this line names."},
        {"a module folder missing", CipherDirection::Encipher,
         [](const std::string& f) { std::filesystem::remove_all(f + "/Vocabulary"); }, "modules.txt", 3,
         "The file {}/Vocabulary/units.txt does not exist, which this line names."},
        {"a file in the way", CipherDirection::Encipher,
         [](const std::string& f) { writeFile(f + "/Arithmetic/Squares.enc", "old\r\n"); }, "Arithmetic/Squares.enc", 0,
         "The file is in the way of {}/Arithmetic/Squares.txt; move it away first."},
        {"an unsafe unit name", CipherDirection::Encipher,
         [](const std::string& f) { writeFile(f + "/Grammar/units.txt", "Concision\r\n../../x\r\n"); },
         "Grammar/units.txt", 2, "The unit name \"../../x\" cannot be used: it would lead outside its folder."},
        {"a unit named as the unit list", CipherDirection::Encipher,
         [](const std::string& f) { writeFile(f + "/Grammar/units.txt", "Concision\r\nunits\r\n"); },
         "Grammar/units.txt", 2,
         "The unit name \"units\" cannot be used: its unit file would be units.txt, the unit list itself."},
        {"a line the cipher cannot take", CipherDirection::Encipher,
         [](const std::string& f) {
             writeFile(f + "/Grammar/Concision.txt", "20\r\nid\r\nq\r\nans\r\nx\xB8y\r\nid\r\n");
         },
         "Grammar/Concision.txt", 5,
         "Enciphered, character 2 of the line becomes a line feed (10), so the line would not read back as one "
         "line."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder here;
        // On the first pass there is nothing to remove, which remove_all accepts. Later passes
        // need it, since the copy cannot write over the files of the last case.
        std::filesystem::remove_all(folder());
        copy(kPlain);
        c.spoil(folder());
        const ProgramError e = refusal(c.direction);
        EXPECT_TRUE(e.isContentError());
        EXPECT_EQ(e.file(), folder() + "/" + c.file);
        EXPECT_EQ(e.line(), c.line);
        std::string description = c.description;
        if (auto at = description.find("{}"); at != std::string::npos) description.replace(at, 2, folder());
        EXPECT_EQ(e.description(), description);
    }
}

TEST_F(FolderCipher, AByteOrderMarkStaysAtTheStartOfTheModuleList) {
    copy(kPlain);
    writeFile(folder() + "/modules.txt", "\xEF\xBB\xBFGrammar\r\nArithmetic\r\nVocabulary\r\n");
    run(CipherDirection::Encipher);
    // The switch line goes in after the mark, so the mark keeps the first three bytes of the file.
    // The literal is split there because the E of ENCRYPT would otherwise be read as part of the
    // \xBF escape.
    EXPECT_EQ(readFile(folder() + "/modules.txt"),
              "\xEF\xBB\xBF"
              "ENCRYPT\r\nGrammar\r\nArithmetic\r\nVocabulary\r\n");
    run(CipherDirection::Decipher);
    EXPECT_EQ(readFile(folder() + "/modules.txt"), "\xEF\xBB\xBFGrammar\r\nArithmetic\r\nVocabulary\r\n");
}

TEST_F(FolderCipher, DecipheringTakesOutEverySwitchLineAndNamesReadTwiceMoveOnce) {
    copy(kEncrypted);
    writeFile(folder() + "/modules.txt", "ENCRYPT\r\nGrammar\r\nEncrypt\r\nArithmetic\r\nVocabulary\r\nGrammar\r\n");
    writeFile(folder() + "/Grammar/units.enc",
              readFile(kEncrypted + "/Grammar/units.enc") + encryptline("Concision", kKey) + "\r\n");
    const FolderCipherResult result = run(CipherDirection::Decipher);
    // Names count once however often the lists repeat them, so the totals equal those of the
    // untouched sample. A second move of Concision would look for a Concision.enc that the first
    // had already taken away.
    EXPECT_EQ(result.modules, 3);
    EXPECT_EQ(result.files, 12);
    // Both switch lines go, but the second Grammar line stays: a repeat is passed over when files
    // move, not cleaned out of the list.
    EXPECT_EQ(readFile(folder() + "/modules.txt"), "Grammar\r\nArithmetic\r\nVocabulary\r\nGrammar\r\n");
    EXPECT_FALSE(pathExists(folder() + "/Grammar/Concision.enc"));
    EXPECT_EQ(readFile(folder() + "/Grammar/Concision.txt"), readFile(kPlain + "/Grammar/Concision.txt"));
}

// The operations worth failing among those of a run: every one that is not a step of reading or
// writing lines, and of each run of such steps on one file its first and its last.
std::vector<int> boundaries(const std::vector<FaultyDisk::Call>& calls) {
    // AtEnd belongs with ReadLine because reading a file mixes the two; counted apart, they would
    // break one pass over a file into many short runs.
    auto lineStep = [](DiskOp op) { return op == DiskOp::ReadLine || op == DiskOp::AtEnd || op == DiskOp::WriteLine; };
    auto sameRun = [&](std::size_t i, std::size_t j) {
        return lineStep(calls[i].op) && lineStep(calls[j].op) && calls[i].path == calls[j].path &&
               (calls[i].op == DiskOp::WriteLine) == (calls[j].op == DiskOp::WriteLine);
    };
    std::vector<int> chosen;
    // Operations are numbered from 1, hence i + 1. The index is tested before sameRun is called,
    // so sameRun never looks outside calls. Example: Open a, ReadLine a, AtEnd a, ReadLine a,
    // WriteLine b gives 1, 2, 4 and 5; only the AtEnd in the middle is passed over.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const bool first = i == 0 || !sameRun(i - 1, i);
        const bool last = i + 1 == calls.size() || !sameRun(i, i + 1);
        if (!lineStep(calls[i].op) || first || last) chosen.push_back(static_cast<int>(i + 1));
    }
    return chosen;
}

// The disk failing at an operation of every kind, on every file, at the start and the end of
// its lines, in either direction: the folder holds exactly what it held, once the tool has ended.
TEST_F(FolderCipher, AFailureAtAnyStepLeavesTheFolderExactlyAsItWas) {
    const int numbers[] = {71, 61, 70, 57};
    for (CipherDirection direction : {CipherDirection::Encipher, CipherDirection::Decipher}) {
        const std::string& source = direction == CipherDirection::Encipher ? kPlain : kEncrypted;
        const std::string& target = direction == CipherDirection::Encipher ? kEncrypted : kPlain;
        std::filesystem::remove_all(folder());
        copy(source);
        std::vector<FaultyDisk::Call> calls;
        {
            // A run with no failure set records the operations in order. Their numbers hold for
            // the later runs only because those start from the same files and do the same work up
            // to the failure.
            PosixDisk real;
            FaultyDisk counting(real);
            run(direction, counting);
            calls = counting.calls();
            EXPECT_EQ(counting.count(DiskOp::DeleteFile), 12 + 1);  // the files moved, and the record of the change
        }
        EXPECT_EQ(snapshot(folder()), snapshot(target));
        std::filesystem::remove_all(folder());
        copy(source);
        const Snapshot before = snapshot(folder());
        const std::vector<int> chosen = boundaries(calls);
        ASSERT_GT(chosen.size(), 100u);
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            const int at = chosen[k];
            // The four error numbers take turns over the chosen operations: k = 5 gives 5 % 4 = 1,
            // so 61.
            const int number = numbers[k % std::size(numbers)];
            const auto& call = calls[static_cast<std::size_t>(at - 1)];
            SCOPED_TRACE("operation " + std::to_string(at) + " (" + diskOpName(call.op) + " " + call.path +
                         "), error " + std::to_string(number));
            {
                PosixDisk real;
                FaultyDisk faulty(real);
                // Picks the operation by its number alone, whatever its kind or file, and fails it
                // once, so the undo that follows has a working disk.
                faulty.fail({std::nullopt, "", at, number, 1, 0});
                try {
                    run(direction, faulty);
                    ADD_FAILURE() << "no failure";
                } catch (const ProgramError& e) {
                    EXPECT_EQ(e.number(), number);
                }
            }
            // ASSERT, not EXPECT: the next round runs on this same folder without a new copy, so a
            // folder left different would spoil the later rounds.
            ASSERT_EQ(snapshot(folder()), before);
        }
    }
}

// A disk that stays out: what cannot be put back is named.
TEST_F(FolderCipher, AnUndoThatFailsTooSaysWhatIsLeft) {
    copy(kPlain);
    int firstRemoval = 0;
    {
        // A rehearsal in another folder finds the number of the first removal, because folder()
        // must still be plain for the real run.
        TempFolder other;
        copyFolder(kPlain, other / "content");
        PosixDisk real;
        FaultyDisk counting(real);
        cipherFolder(counting, other / "content", CipherDirection::Encipher, kKey);
        const auto& calls = counting.calls();
        for (std::size_t i = 0; i < calls.size() && firstRemoval == 0; ++i)
            if (calls[i].op == DiskOp::DeleteFile) firstRemoval = static_cast<int>(i + 1);
    }
    PosixDisk real;
    FaultyDisk faulty(real);
    // The failed removal of Verb forms.txt sets off the undo. Opens of Concision.txt fail only
    // after the first removal, as the run must be able to read that file before it can encipher
    // it.
    faulty.fail({DiskOp::DeleteFile, "Verb forms.txt", 0, 70, -1, 0});
    faulty.fail({DiskOp::Open, "Concision.txt", 0, 70, -1, firstRemoval});  // the undo of its removal
    try {
        run(CipherDirection::Encipher, faulty);
        FAIL() << "no failure";
    } catch (const ProgramError& e) {
        // The error keeps the number and the file of the failure that came first; what the undo
        // could not do is added to the description.
        EXPECT_EQ(e.number(), 70);
        EXPECT_EQ(e.file(), folder() + "/Grammar/Verb forms.txt");
        EXPECT_EQ(e.description(), "Permission denied Undoing the changes failed too: " + folder() +
                                       "/Grammar/Concision.txt could not be put back (Permission denied).");
    }
    // Everything else is as it was.
    EXPECT_FALSE(pathExists(folder() + "/Grammar/Concision.txt"));
    // One file that cannot be put back does not end the undo: the other changes are still taken
    // back.
    EXPECT_EQ(readFile(folder() + "/modules.txt"), readFile(kPlain + "/modules.txt"));
    EXPECT_FALSE(pathExists(folder() + "/Grammar/Concision.enc"));
    EXPECT_EQ(readFile(folder() + "/Grammar/Verb forms.txt"), readFile(kPlain + "/Grammar/Verb forms.txt"));
}

}  // namespace
