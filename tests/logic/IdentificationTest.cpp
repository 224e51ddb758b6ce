#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include "IdentificationFixture.h"
#include "core/Identification.h"
#include "core/ModuleScreen.h"
#include "tests/support/Replacements.h"

namespace {
using Kind = FakeBoxes::Kind;

// The icon is always expected to be None, so boxes with another icon, such as the disk error box,
// need their own checks. The default button is the first unless the caller passes another, as the
// box asking for another disk does.
void expectBox(const FakeBoxes::Shown& box, const std::string& text, const std::string& title, BoxButtons buttons,
               BoxDefault defaultButton = BoxDefault::First) {
    EXPECT_EQ(box.kind, Kind::Message);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.buttons, buttons);
    EXPECT_EQ(box.icon, BoxIcon::None);
    EXPECT_EQ(box.defaultButton, defaultButton);
}

void expectNameBox(const FakeBoxes::Shown& box) {
    EXPECT_EQ(box.kind, Kind::Input);
    EXPECT_EQ(box.text, "What is your name?");
    EXPECT_EQ(box.title, "Pellwick");
}
}  // namespace

TEST_F(InitTest, AFreshFolderGetsADataFolderAndAUserFileWithTheDefaultLimit) {
    boxes.answerInput("Bea");
    init();
    ASSERT_EQ(boxes.shown().size(), 2u);
    expectBox(boxes.shown()[0], "The disk contains no user data.", "Vantaro", BoxButtons::Ok);
    expectNameBox(boxes.shown()[1]);
    // The name is line one and the limit line two; the blanks around the number and both CR LF
    // pairs are part of the expected bytes.
    EXPECT_EQ(readFile(user()), "Bea\r\n 15 \r\n");
    EXPECT_TRUE(replacementsIn(data()).empty());
    EXPECT_EQ(m.s.username, "Bea");
    expectTwoModules();
    EXPECT_EQ(end.ends, 0);
}

TEST_F(InitTest, AReturningLearnerIsGreetedAndTheFileStaysAsItWas) {
    // The stored limit differs from the default 15, so a rewrite with the default would show in
    // the file comparison below.
    const std::string stored = "Ann\r\n 1.5 \r\n";
    makeFolder(data());
    writeFile(user(), stored);
    struct stat before {};
    ASSERT_EQ(::stat(user().c_str(), &before), 0);
    boxes.answer(BoxAnswer::Yes);
    init();
    ASSERT_EQ(boxes.shown().size(), 1u);
    expectBox(boxes.shown()[0], "Welcome Ann. Is this your name?", "Pellwick", BoxButtons::YesNo);
    EXPECT_EQ(m.s.username, "Ann");
    EXPECT_EQ(readFile(user()), stored);
    struct stat after {};
    ASSERT_EQ(::stat(user().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced by a copy either
    // A rewrite in place with the same bytes would keep both content and inode; the count of
    // written lines rules that out too.
    EXPECT_EQ(disk.count(DiskOp::WriteLine), 0);
    EXPECT_EQ(disk.count(DiskOp::DeleteAllFiles), 0);
    expectTwoModules();
}

TEST_F(InitTest, UserFileFromOtherSystemsWithLoneLineEndsIsRead) {
    makeFolder(data());
    writeFile(user(), readFile(VANTARO_FIXTURES "/ident/user-lone-lf.txt"));
    boxes.answer(BoxAnswer::Yes);
    init();
    // The two full stops are right: one ends the name, the other ends the sentence. The comma
    // shows that the whole line is taken as the name, not just the part before it.
    EXPECT_EQ(boxes.shown()[0].text, "Welcome Chris O'Neill, Jr.. Is this your name?");
    EXPECT_EQ(m.s.username, "Chris O'Neill, Jr.");
}

TEST_F(InitTest, OverwritingDeletesEveryFileOfTheDataFolderAndStartsANewUserFile) {
    returningAnn();
    writeFile(data("ArithmeticTables.skp"), " 3 \r\n");
    writeFile(data("record.txt"), "Ann,1,2\r\n");
    writeFile(data("record.enc"), "xyz\r\n");
    writeFile(data("frames.txt"), "2007-06-15\t14:03:22\tGrammar\tCommas\tT\t1\t0b1c9595\tW\t900\t100\r\n");
    writeFile(data("user.txt.new"), "left over");
    makeFolder(data("keep"));
    writeFile(data("keep/inside.txt"), "inside");
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::Yes);
    boxes.answerInput("Bea");
    init();
    ASSERT_EQ(boxes.shown().size(), 3u);
    expectBox(boxes.shown()[0], kWelcomeAnn, "Pellwick", BoxButtons::YesNo);
    expectBox(boxes.shown()[1],
              "The program has located another user's data in this directoy.  Do you want to overwrite the data?",
              "Pellwick", BoxButtons::YesNo);
    expectNameBox(boxes.shown()[2]);
    for (const char* gone : {"ArithmeticTables.skp", "record.txt", "record.enc", "frames.txt", "user.txt.new"})
        EXPECT_FALSE(pathExists(data(gone))) << gone;
    EXPECT_EQ(readFile(user()), "Bea\r\n 15 \r\n");
    EXPECT_EQ(readFile(data("keep/inside.txt")), "inside");
    EXPECT_EQ(m.s.username, "Bea");
    expectTwoModules();
}

TEST_F(InitTest, CancellingTheOverwriteNameDeletesNothingAndEnds) {
    returningAnn();
    writeFile(data("ArithmeticTables.skp"), " 3 \r\n");
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::Yes);
    // An empty answer stands for cancelling. It comes after the Yes to overwriting, so the checks
    // below prove that deletion waits until a name has been given.
    boxes.answerInput("");
    initEnds();
    EXPECT_EQ(end.lastStatus, 0);  // the learner's own end
    EXPECT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(readFile(user()), "Ann\r\n 5 \r\n");
    EXPECT_EQ(readFile(data("ArithmeticTables.skp")), " 3 \r\n");
    EXPECT_EQ(disk.count(DiskOp::DeleteAllFiles), 0);
    EXPECT_EQ(buttons.visibleCount(), kModuleButtons);  // the module list was never reached
}

TEST_F(InitTest, NoAndNoAsksForAnotherDiskAndOkIdentifiesAgainOnWhatIsNowThere) {
    returningAnn();
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::Ok);
    boxes.answer(BoxAnswer::Yes);
    // The learner swaps the disk while the box is open.
    boxes.onShow([&](const FakeBoxes::Shown& box) {
        // The test for the box text keeps the swap to that one moment; the earlier greeting and
        // overwrite boxes must still see Ann's file.
        if (box.text == kOtherDisk) writeFile(user(), "Cy\r\n 10 \r\n");
    });
    init();
    ASSERT_EQ(boxes.shown().size(), 4u);
    // Text and title are the same sentence, and the second button, Cancel, is the default.
    expectBox(boxes.shown()[2], "Please insert another disk and click OK", "Please insert another disk and click OK",
              BoxButtons::OkCancel, BoxDefault::Second);
    EXPECT_EQ(boxes.shown()[3].text, "Welcome Cy. Is this your name?");
    EXPECT_EQ(m.s.username, "Cy");
    // The second pass starts again with the data folder check.
    EXPECT_EQ(disk.count(DiskOp::EntryExists), 2);
    EXPECT_EQ(disk.count(DiskOp::WriteLine), 0);
    expectTwoModules();
}

TEST_F(InitTest, OkOnTheOtherDiskBoxRunsTheWholeFlowAgainOnAFreshDisk) {
    returningAnn();
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::Ok);
    boxes.answerInput("Dee");
    boxes.onShow([&](const FakeBoxes::Shown& box) {
        // Removing the whole folder makes the second pass take the path of a new disk: the no-data
        // box, then the name, instead of a greeting.
        if (box.text == kOtherDisk) std::filesystem::remove_all(data());
    });
    init();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kWelcomeAnn, kOverwrite, kOtherDisk, kNoData, kAskName}));
    EXPECT_EQ(readFile(user()), "Dee\r\n 15 \r\n");
    // The first pass found its folder in place, so the one creation belongs to the second pass.
    EXPECT_EQ(disk.count(DiskOp::CreateFolder), 1);
}

TEST_F(InitTest, CancelOnTheOtherDiskBoxEndsWithoutWriting) {
    returningAnn();
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::Cancel);
    initEnds();
    EXPECT_EQ(end.lastStatus, 0);  // the learner's own end
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kWelcomeAnn, kOverwrite, kOtherDisk}));
    EXPECT_EQ(readFile(user()), "Ann\r\n 5 \r\n");
    // Ann was read and greeted but never confirmed; a name is taken over only after Yes.
    EXPECT_EQ(m.s.username, "");
}

TEST_F(InitTest, AnEmptyNameOrCancelEndsWithoutWritingTheUserFile) {
    boxes.answerInput("");
    initEnds();
    EXPECT_EQ(end.lastStatus, 0);  // the learner's own end
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kNoData, kAskName}));
    EXPECT_FALSE(pathExists(user()));
    EXPECT_TRUE(replacementsIn(data()).empty());
    // Stopping at the name box comes before any file is opened, so no empty user file is left
    // behind.
    EXPECT_EQ(disk.count(DiskOp::Open), 0);
}

TEST_F(InitTest, AUserFileWithNoLineEndsWithTheInputPastEndBox) {
    makeFolder(data());
    // A file of zero bytes has no first line at all, which is an error; a file whose first line is
    // empty is read as an empty name instead.
    writeFile(user(), "");
    initEnds();
    ASSERT_EQ(boxes.shown().size(), 1u);
    expectUnexpectedBoxLast(62, "Input past end of file");
    // Spells out the full wording once, including the number in front, so the text is also held
    // without the fixture's helper.
    EXPECT_EQ(boxes.last().text, "Error #506-Unexpected error # 62 occured: Input past end of file");
}

TEST_F(InitTest, ADataEntryThatIsAFileGivesTheUnexpectedBoxAndIsLeftAlone) {
    // A plain file in the folder's place does not count as a data folder, so the no-data box and
    // the name come first and the error only follows them.
    writeFile(data(), "not a folder");
    boxes.answerInput("Bea");
    initEnds();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kNoData, kAskName, unexpected(76, "Path not found")}));
    expectUnexpectedBoxLast(76, "Path not found");
    EXPECT_EQ(readFile(data()), "not a folder");
}

TEST_F(InitTest, AUserFileThatIsAFolderGivesTheUnexpectedBox) {
    // Here the data folder exists and the user file itself is the obstacle, hence error 75 and not
    // the 76 of a missing path.
    makeFolder(data("user.txt"));
    boxes.answerInput("Bea");
    initEnds();
    expectUnexpectedBoxLast(75, "Path or file access error");
}

TEST_F(InitTest, OkRetriesAFailingStepUntilTheDiskIsBack) {
    disk.fail({DiskOp::Open, "user.txt", 0, 71, 3});
    boxes.answer(BoxAnswer::Ok);  // the no-data box
    // One OK for each of the three disk boxes expected below. The name is queued once, because a
    // retry repeats the failing step and not the question.
    for (int i = 0; i < 3; ++i) boxes.answer(BoxAnswer::Ok);
    boxes.answerInput("Bea");
    init();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kNoData, kAskName, kDiskBox, kDiskBox, kDiskBox}));
    // Boxes 0 and 1 are the no-data and name boxes; 2 to 4 are the disk boxes.
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(boxes.shown()[i].title, "Vantaro");
        EXPECT_EQ(boxes.shown()[i].icon, BoxIcon::Exclamation);
        EXPECT_EQ(boxes.shown()[i].buttons, BoxButtons::OkCancel);
    }
    EXPECT_EQ(readFile(user()), "Bea\r\n 15 \r\n");
    EXPECT_TRUE(boxes.scriptUsedUp());
}

TEST_F(InitTest, ANameWithBlanksIsStoredAndGreetedWithThem) {
    boxes.answerInput("  Ann Lee  ");
    init();
    EXPECT_EQ(m.s.username, "  Ann Lee  ");
    EXPECT_EQ(readFile(user()), "  Ann Lee  \r\n 15 \r\n");

    // The next run of the program on the same folder.
    Module1 next{services};
    // Only the folders are handed on, not the name, so the greeting can get it from nowhere but
    // the user file.
    next.s.datafolder = m.s.datafolder;
    next.s.contentfolder = m.s.contentfolder;
    boxes.clear();
    boxes.answer(BoxAnswer::Yes);
    initModuleScreen(next, buttons);
    // Three blanks after Welcome: one from the greeting and two from the name, which is not
    // trimmed.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Welcome   Ann Lee  . Is this your name?"}));
    EXPECT_EQ(next.s.username, "  Ann Lee  ");
}

TEST_F(InitTest, ASecondInitAsksNothingAndTouchesNoUserFile) {
    boxes.answerInput("Bea");
    init();
    boxes.clear();
    // Calls of the first init() are left out by starting from this count; just the later ones must
    // not mention the user file.
    int callsBefore = disk.callCount();
    init();
    EXPECT_TRUE(boxes.shown().empty());
    for (int i = callsBefore; i < disk.callCount(); ++i)
        EXPECT_EQ(disk.calls()[static_cast<std::size_t>(i)].path.find(user()), std::string::npos);
    EXPECT_EQ(readFile(user()), "Bea\r\n 15 \r\n");
    expectTwoModules();
}

TEST_F(InitTest, AnEmptyNameLineIsGreetedAsItIs) {
    makeFolder(data());
    writeFile(user(), "\r\n 5 \r\n");
    boxes.answer(BoxAnswer::Yes);
    init();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Welcome . Is this your name?"}));
}

TEST(IdentificationTexts, WelcomeJoinsTheNameBetweenTheTwoParts) {
    EXPECT_EQ(welcomeText("Ann"), "Welcome Ann. Is this your name?");
    EXPECT_EQ(welcomeText(""), "Welcome . Is this your name?");
}

TEST_F(InitTest, APastedNameKeepsOnlyItsFirstLineSoTheUserFileKeepsItsTwoLines) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"Ann\r\nLee", "Ann"}, {"Ann\nLee\n", "Ann"}, {"Ann Lee\r", "Ann Lee"}};
    // The name is cut at the first CR or LF, so "Ann\r\nLee" is kept as "Ann". Kept whole, it
    // would push the limit off the second line, where the next start expects it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::filesystem::remove_all(data());
        // With a name still set, init() would ask nothing, so each round clears it.
        m.s.username.clear();
        boxes.answerInput(c.typed);
        init();
        EXPECT_EQ(m.s.username, c.kept);
        EXPECT_EQ(readFile(user()), std::string(c.kept) + "\r\n 15 \r\n");
    }
}

TEST_F(InitTest, APastedNameThatStartsWithALineBreakIsAnEmptyName) {
    // The first line is empty, so the text after the break does not count and the program ends as
    // on Cancel.
    boxes.answerInput("\r\nAnn");
    initEnds();
    EXPECT_EQ(end.lastStatus, 0);  // the learner's own end
    EXPECT_FALSE(pathExists(user()));
}

// A name is written in Windows-1252 when every character fits, as user files always were, and in
// UTF-8 otherwise; either is read back as the name given, and the greeting says it.
TEST_F(InitTest, ANameInAnyLanguageIsWrittenByTheTextRuleAndGreetedAtTheNextStart) {
    // name is the text as the program holds it; line1 is the exact bytes expected before the first
    // line end.
    struct Case {
        const char* name;
        std::string line1;
    };
    const Case cases[] = {
        {"Zo\u00EB", "Zo\xEB"},
        {"\u0418\u0432\u0430\u043D", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
        {"\u674E\u660E", "\xE6\x9D\x8E\xE6\x98\x8E"},
        {"Ren\u00E9e \u2013 \u201CR\u201D",
         "Ren\xE9"
         "e \x96 \x93R\x94"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data());
        boxes.clear();
        m.s.username.clear();
        boxes.answerInput(c.name);
        init();
        EXPECT_EQ(readFile(user()), c.line1 + "\r\n 15 \r\n");
        EXPECT_EQ(m.s.username, c.name);

        // The folder stays this time: clearing only the name turns the second init() into the next
        // start, which must read back what the first one wrote.
        m.s.username.clear();
        boxes.clear();
        boxes.answer(BoxAnswer::Yes);
        init();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, std::string("Welcome ") + c.name + ". Is this your name?");
        EXPECT_EQ(m.s.username, c.name);
        EXPECT_EQ(readFile(user()), c.line1 + "\r\n 15 \r\n");  // a greeting writes nothing
    }
}

TEST_F(InitTest, AUserFileWrittenInAnEditorIsReadByTheTextRule) {
    struct Case {
        std::string stored;
        const char* name;
    };
    const Case cases[] = {
        {"Zo\xC3\xAB\n 5 \n", "Zo\u00EB"},                  // UTF-8, as a Linux editor saves it
        {"\xEF\xBB\xBFZo\xC3\xAB\r\n 5 \r\n", "Zo\u00EB"},  // with a byte-order mark
        {"Zo\xEB\r\n 5 \r\n", "Zo\u00EB"},                  // Windows-1252
        {"\xC3\xAB\xEB\r\n 5 \r\n", "\u00C3\u00AB\u00EB"},  // no UTF-8: every byte a character
    };
    // The last case holds the same byte pair as the first, but one further byte breaks the UTF-8,
    // so the whole line is read the other way and the pair becomes two characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFolder(data());
        writeFile(user(), c.stored);
        m.s.username.clear();
        boxes.clear();
        boxes.answer(BoxAnswer::Yes);
        init();
        EXPECT_EQ(boxes.last().text, std::string("Welcome ") + c.name + ". Is this your name?");
        EXPECT_EQ(m.s.username, c.name);
    }
}
