/*
 * Runs Init on module lists and checks what it leaves in the buttons, in m.s and in the message
 * boxes. A test writes modules.txt, calls init(), or initEnds() where the program must end, and
 * compares the outcome. Buttons and m.s keep their state from one init() to the next, so a test
 * that calls it twice either resets the buttons first or checks what was left over.
 */
#include <filesystem>

#include "IdentificationFixture.h"
#include "core/DiskErrorPolicy.h"

namespace {
// The module list alone: the learner is already known, so Init asks nothing.
class ModuleListTest : public InitTest {
public:
    void SetUp() override {
        InitTest::SetUp();
        m.s.username = "Ann";
    }
    void list(const std::string& bytes) { writeFile(contentDir / "modules.txt", bytes); }
    // Looks at the first n entries only; visibleCount() has to tell whether more buttons are in
    // use.
    std::vector<std::string> captions(int n) const { return {buttons.captions.begin(), buttons.captions.begin() + n}; }
    std::vector<std::string> names(int n) const { return {m.s.modulenames.begin(), m.s.modulenames.begin() + n}; }
};

struct SwitchCase {
    const char* list;
    std::vector<std::string> modules;
    bool encrypted;
};
}  // namespace

TEST_F(ModuleListTest, TheSwitchLineInAnyPlaceAndCaseTurnsTheCipherOnAndTakesNoButton) {
    // A second switch line is dropped like the first: the fourth list has four lines and leaves
    // two modules. A blank before, after or inside the word, or extra letters, makes the line an
    // ordinary name.
    const SwitchCase cases[] = {
        {"ENCRYPT\r\nArithmetic\r\nGrammar\r\n", {"Arithmetic", "Grammar"}, true},
        {"Arithmetic\r\nencrypt\r\nGrammar\r\n", {"Arithmetic", "Grammar"}, true},
        {"Arithmetic\r\nGrammar\r\nEnCrYpT", {"Arithmetic", "Grammar"}, true},
        {"encrypt\nArithmetic\nENCRYPT\nGrammar\n", {"Arithmetic", "Grammar"}, true},
        {" ENCRYPT\r\nGrammar\r\n", {" ENCRYPT", "Grammar"}, false},
        {"ENCRYPT \r\nGrammar\r\n", {"ENCRYPT ", "Grammar"}, false},
        {"ENCRYPTED\r\nEN CRYPT\r\n", {"ENCRYPTED", "EN CRYPT"}, false},
        {"Arithmetic\r\nGrammar\r\n", {"Arithmetic", "Grammar"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        list(c.list);
        buttons = {};
        // Starting from the opposite flag makes a value left over from the case before fail the
        // check.
        m.s.encrypted = !c.encrypted;  // Init sets both anew
        m.s.unitext = "?";
        init();
        const int n = static_cast<int>(c.modules.size());
        EXPECT_EQ(captions(n), c.modules);
        EXPECT_EQ(names(n), c.modules);
        EXPECT_EQ(buttons.visibleCount(), n);
        EXPECT_EQ(m.s.encrypted, c.encrypted);
        EXPECT_EQ(m.s.unitext, c.encrypted ? ".enc" : ".txt");
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ModuleListTest, NamesAreTakenExactlyAsWritten) {
    list("  Spaced Out  \r\nmiXed CASE\r\n\xC9tudes, \"quoted\" & more\r\n");
    init();
    // A Windows-1252 list: the names are its characters, as UTF-8 text.
    std::vector<std::string> expected{"  Spaced Out  ", "miXed CASE", "\u00C9tudes, \"quoted\" & more"};
    EXPECT_EQ(names(3), expected);
    EXPECT_EQ(captions(3), expected);
}

// The list is read by the text rule on the whole file; each caption and name is the text.
TEST_F(ModuleListTest, NamesInAnyLanguageFromEitherCode) {
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> names;
        bool encrypted;
    };
    // In the last list C3 A9 alone would be valid UTF-8, but the lone E4 before "h" is not, so the
    // first name reads as two characters, C3 and A9. Some literals are split because a hex escape
    // would swallow a following "b" or "E" as another digit.
    const Case cases[] = {
        {"UTF-8",
         "G\xC3\xA9ographie\r\n\xD0\xA0\xD0\xB5\xD0\xBA\xD0\xB8\n",
         {"G\u00E9ographie", "\u0420\u0435\u043A\u0438"},
         false},
        {"Windows-1252",
         "\xDC"
         "bungen\r\nZ\xE4hlen\r\n",
         {"\u00DCbungen", "Z\u00E4hlen"},
         false},
        {"a byte-order mark before the switch line",
         "\xEF\xBB\xBF"
         "ENCRYPT\r\nG\xC3\xA9o\r\n",
         {"G\u00E9o"},
         true},
        {"a byte-order mark before a name", "\xEF\xBB\xBFG\xC3\xA9o\r\n", {"G\u00E9o"}, false},
        // UTF-8 up to the last line, which is not: the whole list is Windows-1252.
        {"Windows-1252 found at the last line",
         "G\xC3\xA9o\r\nMaths\r\nZ\xE4hlen\r\n",
         {"G\u00C3\u00A9o", "Maths", "Z\u00E4hlen"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list(c.list);
        // Init does not show a hidden button again: after the one-name lists, the last case would
        // otherwise count 1 visible button, not 3.
        buttons = {};
        init();
        const int n = static_cast<int>(c.names.size());
        EXPECT_EQ(captions(n), c.names);
        EXPECT_EQ(names(n), c.names);
        EXPECT_EQ(buttons.visibleCount(), n);
        EXPECT_EQ(m.s.encrypted, c.encrypted);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// Counts modules, not lines: the names fill indexes 0 to 23. If the switch line took an index, the
// last name would need a 25th button, which ends the program.
TEST_F(ModuleListTest, TwentyFourModulesAndASwitchLineFillEveryButton) {
    writeFile(contentDir / "modules.txt", readFile(VANTARO_FIXTURES "/ident/modules24-encrypt.txt"));
    init();
    EXPECT_EQ(buttons.visibleCount(), kModuleButtons);
    EXPECT_EQ(m.s.modulenames[0], "Arithmetic");
    EXPECT_EQ(m.s.modulenames[11], "French");
    EXPECT_EQ(m.s.modulenames[12], "German");  // the switch line between them took no index
    EXPECT_EQ(m.s.modulenames[23], "Last One");
    EXPECT_EQ(buttons.captions[23], "Last One");
    EXPECT_TRUE(m.s.encrypted);
    EXPECT_EQ(m.s.unitext, ".enc");
    EXPECT_TRUE(boxes.shown().empty());
}

// "Module 24" is the first name without a button. Those before it are already stored when the
// error comes, so index 23 is filled in both arrays.
TEST_F(ModuleListTest, ATwentyFifthModuleHasNoButtonAndEndsTheProgram) {
    std::string bytes;
    for (int i = 0; i < 25; ++i) bytes += "Module " + std::to_string(i) + "\r\n";
    list(bytes);
    initEnds();
    ASSERT_EQ(boxes.shown().size(), 1u);
    expectUnexpectedBoxLast(340, "No such element in the control set");
    EXPECT_EQ(boxes.last().text, "Error #506-Unexpected error # 340 occured: No such element in the control set");
    EXPECT_EQ(buttons.captions[23], "Module 23");
    EXPECT_EQ(m.s.modulenames[23], "Module 23");
}

TEST_F(ModuleListTest, AnEmptyListHidesEveryButton) {
    // A file of no bytes has no line and so no module, unlike an empty line between two names.
    list("");
    init();
    EXPECT_EQ(buttons.visibleCount(), 0);
    EXPECT_FALSE(m.s.encrypted);
    EXPECT_EQ(m.s.unitext, ".txt");
}

TEST_F(ModuleListTest, AnEmptyLineIsAModuleWithAnEmptyCaption) {
    // The empty line takes index 1 and moves "Grammar" to 2; the last line counts without a line
    // end.
    list("Arithmetic\r\n\r\nGrammar");
    init();
    EXPECT_EQ(captions(3), (std::vector<std::string>{"Arithmetic", "", "Grammar"}));
    EXPECT_EQ(names(3), captions(3));
    EXPECT_EQ(buttons.visibleCount(), 3);
    EXPECT_FALSE(buttons.hidden[1]);
}

// The second list writes index 0 only, so names 1 and 2 are still those of the first. Names past
// the visible count are therefore stale and must not be taken as modules.
TEST_F(ModuleListTest, ASecondInitRefillsTheCaptionsAndKeepsOldNamesPastTheLast) {
    list("Arithmetic\r\nGrammar\r\nSpelling\r\nencrypt\r\n");
    init();
    EXPECT_TRUE(m.s.encrypted);
    list("Physics\r\n");
    boxes.clear();
    init();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(buttons.captions[0], "Physics");
    EXPECT_EQ(names(3), (std::vector<std::string>{"Physics", "Grammar", "Spelling"}));
    EXPECT_EQ(buttons.visibleCount(), 1);
    EXPECT_FALSE(m.s.encrypted);
    EXPECT_EQ(m.s.unitext, ".txt");
}

// The first Init hides all but button 0. The second fills captions 1 and 2 without showing their
// buttons, so the count stays 1.
TEST_F(ModuleListTest, HiddenButtonsStayHiddenWhenTheListGrows) {
    list("Arithmetic\r\n");
    init();
    list("Arithmetic\r\nGrammar\r\nSpelling\r\n");
    init();
    EXPECT_EQ(captions(3), (std::vector<std::string>{"Arithmetic", "Grammar", "Spelling"}));
    EXPECT_EQ(buttons.visibleCount(), 1);
}

TEST_F(ModuleListTest, AMissingModuleListEndsWithTheFileNotFoundBox) {
    std::filesystem::remove(contentDir / "modules.txt");
    initEnds();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Error #506-Unexpected error # 53 occured: File not found");
    expectUnexpectedBoxLast(53, "File not found");
}

TEST_F(ModuleListTest, AMissingContentFolderEndsWithThePathNotFoundBox) {
    // Here the folder itself is absent, which gives error 76; a missing file in an existing folder
    // gives 53.
    m.s.contentfolder = contentDir / "nowhere";
    initEnds();
    expectUnexpectedBoxLast(76, "Path not found");
}

TEST_F(ModuleListTest, TheModuleListFileIsNeverWritten) {
    const std::string bytes = "Arithmetic\r\nENCRYPT\r\n";
    list(bytes);
    init();
    EXPECT_EQ(readFile(contentDir / "modules.txt"), bytes);
    EXPECT_EQ(disk.count(DiskOp::WriteLine), 0);
    // The one close is that of the list Init has read.
    EXPECT_EQ(disk.count(DiskOp::Close), 1);
}

TEST(ModuleListSwitch, OnlyTheBareWordInAnyCaseIsTheSwitch) {
    for (const char* yes : {"ENCRYPT", "encrypt", "Encrypt", "eNcRyPt"}) EXPECT_TRUE(isEncryptLine(yes)) << yes;
    // The comparison does not trim, so the line end must be gone before the call: "ENCRYPT\r" is
    // refused. Nor does the accented byte C9 pass for an E.
    for (const char* no : {"", " ENCRYPT", "ENCRYPT ", "ENCRYPT\t", "ENCRYPTS", "NCRYPT", "ENCRYPT\r", "\xC9NCRYPT"})
        EXPECT_FALSE(isEncryptLine(no)) << no;
}

TEST_F(ModuleListTest, TheSampleContentListsItsThreeModulesPlainAndEnciphered) {
    for (const char* folder : {"plain", "encrypted"}) {
        SCOPED_TRACE(folder);
        m.s.contentfolder = std::string(VANTARO_SAMPLE) + "/" + folder;
        buttons = {};
        init();
        // The switch line changes the flag alone; both folders give the same names in the same
        // order.
        EXPECT_EQ(names(3), (std::vector<std::string>{"Grammar", "Arithmetic", "Vocabulary"}));
        EXPECT_EQ(buttons.visibleCount(), 3);
        EXPECT_EQ(m.s.encrypted, std::string(folder) == "encrypted");
    }
}
