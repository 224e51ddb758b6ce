// Content and data folders that are damaged or hostile: names that would leave their folder or
// are too long, huge and binary unit files, odd line ends, too many frames, a `data` entry that
// is no folder, content that is gone. Always a clear box or error, nothing written outside data.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "core/ContentPaths.h"
#include "core/Identification.h"
#include "core/ModuleScreen.h"
#include "drill/DrillState.h"
#include "drill/RemovedFrames.h"
#include "drill/UnitLoad.h"
#include "files/LineCipher.h"
#include "files/ModuleList.h"
#include "files/UnitFile.h"
#include "files/UserFile.h"
#include "platform/TextCode.h"
#include "tests/logic/FaultSweep.h"

namespace {

using Lines = std::vector<std::string>;

// Keeps the captions the module list sets, without a window. An index outside the set raises the
// same program error number that the tests expect of a control that does not exist.
class Buttons : public ModuleButtons {
public:
    std::array<std::string, kModuleButtons> captions{};
    void setButtonCaption(int index, const std::string& caption) override {
        if (index < 0 || index >= kModuleButtons) throw ProgramError::of(errnum::NoSuchControl);
        captions[static_cast<std::size_t>(index)] = caption;
    }
    // Does nothing, because these tests look at captions and not at which buttons are visible.
    void hideFrom(int) override {}
};

class HostileContent : public ::testing::Test {
protected:
    sweep::World w;
    DrillState d;
    // A shorter name for the world's own module state, not a copy. It is declared after w because
    // members are initialised in order of declaration.
    Module1& m = w.m;

    void SetUp() override {
        makeFolder(w.dir / "data");
        makeFolder(w.dir / "outside");
        // A file beside the data folder; a name that leads out of its folder would have to change
        // this tree, and the snapshots would show it.
        writeFile(w.dir / "outside/keep.txt", "keep\r\n");
    }
    // Puts the names in slots 2 and 5 and selects those slots. writeUnit() and unitPath() work
    // from this choice, so it has to come first.
    void choose(const std::string& module, const std::string& unit) {
        m.s.modulenames[2] = module;
        m.s.modulenum = 2;
        m.s.unitnames[5] = unit;
        m.s.unitnum = 5;
    }
    std::string unitPath() const { return unitFilePath(m); }
    // Writes the bytes as they are, with no line ends added, to the path the program itself would
    // read. Call choose() and encrypt() before it, since the path is taken from the state they
    // set.
    void writeUnit(const std::string& bytes) {
        makeFolder(w.dir / ("content/" + m.s.modulenames[2]));
        writeFile(unitPath(), bytes);
    }
    // Every line gets an end, the last one included.
    static std::string joined(const Lines& lines, const std::string& end = "\r\n") {
        std::string out;
        for (const auto& l : lines) out += l + end;
        return out;
    }
    // Each line is enciphered on its own and the line ends are added afterwards, so they stay
    // readable as line ends in the file.
    std::string enciphered(const Lines& lines) {
        Lines out;
        for (const auto& l : lines) out.push_back(encryptline(l, "VTR"));
        return joined(out);
    }
    // The flag and the file extension change together, so that the unit's name and the way its
    // lines are read agree.
    void encrypt(bool on) {
        m.s.encrypted = on;
        m.s.unitext = on ? ".enc" : ".txt";
    }
    // Both passes; the content error they end with, if any.
    std::optional<ProgramError> readUnit() {
        try {
            countframes(m, d);
            loadframes(m, d);
        } catch (const ProgramError& e) {
            return e;
        }
        return std::nullopt;
    }
    // A picture of the whole temporary folder, not just of data, so a write anywhere in it is
    // noticed.
    sweep::Snapshot everything() const { return sweep::snapshot(w.dir.path()); }
};

// A unit of n frames, each with the question given and one answer.
Lines unitOf(int frames, const std::string& question = "q") {
    Lines lines{"30", "id"};
    for (int i = 0; i < frames; ++i) {
        lines.push_back(question);
        lines.push_back("ans");
        lines.push_back("a" + std::to_string(i));
        lines.push_back("id");
    }
    return lines;
}

struct NamePair {
    const char* what;
    std::string module, unit;
};

// Each entry has one bad name, in the module or in the unit, beside a harmless one, so a refusal
// can be traced to a single cause.
std::vector<NamePair> unsafeNames() {
    return {
        {"separator in the module", "a/b", "U"},
        {"module ..", "..", "U"},
        {"module .", ".", "U"},
        {"absolute module", "/tmp", "U"},
        {"separator in the unit", "M", "../outside/keep"},
        {"unit ..", "M", ".."},
        {"unit .", "M", "."},
        {"NUL in the unit", "M", std::string("a\0b", 3)},
        {"absolute unit", "M", "/etc/passwd"},
    };
}

TEST_F(HostileContent, NamesThatLeaveTheirFolderAreRefusedAndNothingIsWritten) {
    for (const auto& n : unsafeNames()) {
        SCOPED_TRACE(n.what);
        choose(n.module, n.unit);
        // Taken after the names are chosen and before any of the three calls, so the comparison at
        // the end covers all of them.
        auto before = everything();
        w.boxes.clear();
        // Adding to the removal list reports a bad name in a box and returns, while loading the
        // list and reading the unit throw a content error. The test checks both ways of reporting.
        appendremoved(m, 3);
        ASSERT_EQ(w.boxes.shown().size(), 1u);
        EXPECT_NE(w.boxes.last().text.find("cannot be used"), std::string::npos) << w.boxes.last().text;
        EXPECT_NE(w.boxes.last().text.find("would lead outside its folder"), std::string::npos);
        d.framecount = 10;
        try {
            loadremoved(m, d);
            ADD_FAILURE() << "the removal list was read";
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
        }
        // A refused list must leave the count at zero, so that no frame counts as removed.
        EXPECT_EQ(d.removedcount, 0);
        auto error = readUnit();
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->isContentError());
        EXPECT_EQ(everything(), before);
        // A bad name is a fault in the content, not a reason to end the program.
        EXPECT_EQ(w.end.ends, 0);
    }
}

// A module name and a unit name that are each fine but together name a file no folder holds:
// a clear box, not the floppy disk box and not the end of the program.
TEST_F(HostileContent, TooLongNamesGiveAClearBoxNotACrash) {
    struct Case {
        const char* what;
        std::string module, unit;
    };
    // In the last case each name is within 255 bytes, but the list is named after both: 150 + 150
    // + 4 for ".skp" is 304 bytes. Checking the names one at a time would let it through.
    for (const Case& c :
         {Case{"300-byte module", std::string(300, 'm'), "U"}, Case{"300-byte unit", "M", std::string(300, 'u')},
          Case{"two halves", std::string(150, 'm'), std::string(150, 'u')}}) {
        SCOPED_TRACE(c.what);
        choose(c.module, c.unit);
        auto before = everything();
        w.boxes.clear();
        appendremoved(m, 3);
        ASSERT_EQ(w.boxes.shown().size(), 1u);
        EXPECT_NE(w.boxes.last().text.find("bytes long; a file name holds at most 255"), std::string::npos)
            << w.boxes.last().text;
        d.framecount = 10;
        try {
            loadremoved(m, d);
            ADD_FAILURE() << "the removal list was read";
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError()) << e.description();
        }
        EXPECT_EQ(w.end.ends, 0);
        EXPECT_EQ(everything(), before);
    }
    // The unit file of a name too long for the folder: the system's own words.
    choose("M", std::string(300, 'u'));
    // The folder has to exist, or the missing folder would be reported before the system looks at
    // the length of the file name.
    makeFolder(w.dir / "content/M");
    auto error = readUnit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), "File name too long");
}

// The list's file name is module and unit run together with nothing between them, so AB with C and
// A with BC both give ABC.skp. A frame removed under one pair is therefore removed under the
// other.
TEST_F(HostileContent, ModuleABUnitCAndModuleAUnitBCShareOneList) {
    choose("AB", "C");
    appendremoved(m, 4);
    choose("A", "BC");
    d.framecount = 10;
    loadremoved(m, d);
    ASSERT_EQ(d.removedcount, 1);
    EXPECT_EQ(d.removed[1], 4);
    // A number is written with a space on both sides and a CR LF after it.
    EXPECT_EQ(readFile(w.data("ABC.skp")), " 4 \r\n");
}

TEST_F(HostileContent, AUnitOfMegabytesReadsPlainAndEnciphered) {
    choose("Big", "Unit");
    const std::string question(1000, 'x');
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "enciphered" : "plain");
        encrypt(on);
        Lines lines = unitOf(kMaxFrames, question);
        writeUnit(on ? enciphered(lines) : joined(lines));
        // 1500 questions of 1000 characters with their line ends already make 1,503,000 bytes,
        // which shows that the file really has the size meant.
        EXPECT_GT(readFile(unitPath()).size(), 1500000u);
        auto error = readUnit();
        ASSERT_FALSE(error) << error->description();
        EXPECT_EQ(d.framecount, kMaxFrames);
        EXPECT_EQ(d.frames[kMaxFrames - 1].question, question);
        // The last frame has index 1499, and its answer shows that no frame was lost or moved on
        // the way.
        EXPECT_EQ(d.frames[kMaxFrames - 1].answers[0], "a1499");
    }
}

TEST_F(HostileContent, FifteenHundredAndOneFramesAreRefusedWithTheLine) {
    choose("Big", "Unit");
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "enciphered" : "plain");
        encrypt(on);
        Lines lines = unitOf(kMaxFrames + 1);
        writeUnit(on ? enciphered(lines) : joined(lines));
        auto error = readUnit();
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->isContentError());
        EXPECT_EQ(error->description(), "The unit holds more than 1500 frames.");
        EXPECT_EQ(error->line(), 2 + 4 * (kMaxFrames + 1));
    }
}

TEST_F(HostileContent, AQuestionLineOfAHundredThousandCharacters) {
    choose("M", "Long");
    const std::string line(100000, 'w');
    encrypt(false);
    writeUnit(joined(unitOf(2, line)));
    auto error = readUnit();
    ASSERT_FALSE(error) << error->description();
    // The second frame is checked, so the reader must also have found its place again after the
    // first long line.
    EXPECT_EQ(d.frames[1].question, line);
    // The cipher holds lines of up to 32,766 bytes: a longer enciphered line is a content fault.
    encrypt(true);
    Lines lines = unitOf(2, "q");
    std::string bytes = enciphered(lines);
    bytes.insert(bytes.find("\r\n") + 2, line + "\r\n");  // a line 2 of 100,000 bytes
    writeUnit(bytes);
    error = readUnit();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isContentError());
    EXPECT_EQ(error->line(), 2);
    EXPECT_EQ(error->description(), "The line is too long to decipher.");
}

// No UTF-8, so Windows-1252: every byte is a character of its own, and none is lost.
TEST_F(HostileContent, BinaryBytesAreReadAsWindows1252AndNoneIsLost) {
    choose("M", "Binary");
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "enciphered" : "plain");
        // Enciphered, codes from 166 up may become a line end, which the cipher tool refuses.
        std::string binary;
        for (int c = 0; c < (on ? 166 : 256); ++c)
            if (c != '\r' && c != '\n') binary.push_back(static_cast<char>(c));
        encrypt(on);
        Lines lines{"30", "id", binary, "ans", binary, "id"};
        writeUnit(on ? enciphered(lines) : joined(lines));
        auto error = readUnit();
        ASSERT_FALSE(error) << error->description();
        EXPECT_EQ(d.framecount, 1);
        EXPECT_EQ(d.text, TextCode::Cp1252);
        EXPECT_EQ(d.frames[0].question, decodeText(binary, TextCode::Cp1252));
        EXPECT_EQ(d.frames[0].answers[0], decodeText(binary, TextCode::Cp1252));
        // Writing the decoded text back must give the same bytes, which proves that no two bytes
        // were decoded to one character.
        EXPECT_EQ(encodeForWriting(d.frames[0].question), binary);
    }
}

TEST_F(HostileContent, CrOnlyAndLfOnlyLineEndsReadLikeCrLf) {
    choose("M", "Ends");
    // "norand" and "noskip" stand where a frame would otherwise close with "id": they close the
    // two frames and also switch off shuffling and removal. Only the number of the first line is
    // kept as the aim.
    Lines lines{"12.5 a minute", "id", "two", "lines", "ans", "yes", "norand", "q", "ans", "noskip"};
    for (const char* end : {"\r\n", "\r", "\n"}) {
        // A lone CR is followed by the string's closing NUL, so testing end[1] tells it from CR
        // LF.
        SCOPED_TRACE(end[0] == '\r' && end[1] ? "CR LF" : end[0] == '\r' ? "CR" : "LF");
        writeUnit(joined(lines, end));
        auto error = readUnit();
        ASSERT_FALSE(error) << error->description();
        EXPECT_EQ(d.framecount, 2);
        EXPECT_FALSE(d.shuffle);
        EXPECT_FALSE(d.removable);
        // The lines of a question are joined with a CR whatever line end the file uses.
        EXPECT_EQ(d.frames[0].question, "two\rlines");
        EXPECT_EQ(d.frames[0].answers[0], "yes");
        EXPECT_EQ(m.s.aimtext, "12.5");
    }
}

TEST_F(HostileContent, ARemovalListLongerThanTheLargestUnitStopsAtItsFrames) {
    choose("Big", "Unit");
    std::string list;
    // The numbers run from 0 to 1499 and then start again at 0, giving 100 entries more than there
    // are frames.
    for (int i = 0; i < 1600; ++i) list += " " + std::to_string(i % 1500) + " \r\n";
    writeFile(removalListPath(m), list);
    d.framecount = kMaxFrames;
    loadremoved(m, d);
    EXPECT_EQ(d.removedcount, kMaxFrames);
    // The list counts from 1, so the 1500th entry, number 1499, sits at index kMaxFrames. The
    // array must have room for that index, and the entries after it are left unread.
    EXPECT_EQ(d.removed[kMaxFrames], 1499);
}

TEST_F(HostileContent, AModuleListOfHugeAndBinaryLinesFillsTheButtons) {
    std::string huge(100000, 'h');
    std::string binary;
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n') binary.push_back(static_cast<char>(c));
    // Three lines with three different endings: CR, LF and the end of the file. The last line
    // holds a NUL and is given by length so that it is not cut short.
    writeFile(w.dir / "content/modules.txt", huge + "\r" + binary + "\n" + std::string("x\0y", 3));
    // With a learner already named, Init goes to the module list without asking, which is why no
    // box may appear.
    m.s.username = "Ann";
    Buttons buttons;
    initModuleScreen(m, buttons);
    EXPECT_TRUE(w.boxes.shown().empty());
    EXPECT_EQ(buttons.captions[0], huge);
    EXPECT_EQ(buttons.captions[1], decodeText(binary, TextCode::Cp1252));
    EXPECT_EQ(m.s.modulenames[1], buttons.captions[1]);
    EXPECT_EQ(m.s.modulenames[2], std::string("x\0y", 3));
}

// What identification meets where the data folder should be.
TEST_F(HostileContent, ADataEntryThatIsNoFolderEndsWithTheBoxOfIdentification) {
    struct Case {
        const char* what;
        std::function<void(const std::string& data)> make;
        const char* number;
    };
    writeFile(w.dir / "content/modules.txt", "M\r\n");
    // Below a plain file no path can exist, directly or through a link, hence 76. A dangling link
    // looks absent to a check that follows links, yet no folder can be made in its place, hence
    // 58.
    for (const Case& c : {
             Case{"a file", [](const std::string& p) { writeFile(p, "not a folder\r\n"); }, " 76 "},
             Case{"a link to a file",
                  [&](const std::string& p) {
                      EXPECT_EQ(::symlink((w.dir / "outside/keep.txt").c_str(), p.c_str()), 0);
                  },
                  " 76 "},
             Case{"a dangling link",
                  [&](const std::string& p) { EXPECT_EQ(::symlink((w.dir / "nowhere").c_str(), p.c_str()), 0); },
                  " 58 "},
         }) {
        SCOPED_TRACE(c.what);
        // Each case gets a world of its own, so an entry named data from one case cannot affect
        // the next.
        sweep::World here;
        here.m.s.datafolder = here.dir.path() + "/";
        writeFile(here.dir / "content/modules.txt", "M\r\n");
        makeFolder(here.dir / "outside");
        writeFile(here.dir / "outside/keep.txt", "keep\r\n");
        c.make(here.dir / "data");
        auto before = sweep::snapshot(here.dir.path());
        // Answers only the question for a name; the box that ends the program needs no answer.
        here.boxes.onShow([&](const FakeBoxes::Shown& s) {
            if (s.kind == FakeBoxes::Kind::Input) here.boxes.answerInput("Ann");
        });
        Buttons buttons;
        EXPECT_THROW(initModuleScreen(here.m, buttons), ProgramEnded);
        const auto& box = here.boxes.last();
        // Searching backwards from position 0 finds the text only at the very start, so this tests
        // a prefix. The system's description after the colon is left open.
        EXPECT_EQ(box.text.rfind(std::string("Error #506-Unexpected error #") + c.number + "occured: ", 0), 0u)
            << box.text;
        EXPECT_EQ(box.icon, BoxIcon::Critical);
        EXPECT_EQ(sweep::snapshot(here.dir.path()), before);
        // The link points into the fixture's folder, not into this case's own world, so the target
        // has to be checked separately from the snapshot.
        EXPECT_EQ(readFile(w.dir / "outside/keep.txt"), "keep\r\n");
    }
}

// A `data` that is a link to a folder elsewhere is used as the data folder; the overwrite does
// not delete through the link: the 506 box, and the folder it points to keeps every file.
TEST_F(HostileContent, ADataLinkToAFolderIsUsedButNeverEmptiedThroughTheLink) {
    sweep::World here;
    here.m.s.datafolder = here.dir.path() + "/";
    writeFile(here.dir / "content/modules.txt", "M\r\n");
    makeFolder(here.dir / "elsewhere");
    writeFile(here.dir / "elsewhere/user.txt", "Bob\r\n 5 \r\n");
    writeFile(here.dir / "elsewhere/notes.txt", "mine\r\n");
    ASSERT_EQ(::symlink((here.dir / "elsewhere").c_str(), (here.dir / "data").c_str()), 0);
    // The overwrite question is tested by its text before the general Yes/No branch. Bob's welcome
    // gets No, the overwrite gets Yes and the name is Ann, which leads Init to the step that
    // deletes.
    here.boxes.onShow([&](const FakeBoxes::Shown& s) {
        if (s.kind == FakeBoxes::Kind::Input) here.boxes.answerInput("Ann");
        else if (s.text == kOverwriteText) here.boxes.answer(BoxAnswer::Yes);
        else if (s.buttons == BoxButtons::YesNo) here.boxes.answer(BoxAnswer::No);
    });
    Buttons buttons;
    EXPECT_THROW(initModuleScreen(here.m, buttons), ProgramEnded);
    EXPECT_EQ(here.boxes.shown().front().text, "Welcome Bob. Is this your name?");
    EXPECT_EQ(here.boxes.last().text, "Error #506-Unexpected error # 75 occured: Path or file access error");
    // Both files are compared in full: neither the deletion nor a new user file for Ann may reach
    // the folder behind the link.
    EXPECT_EQ(readFile(here.dir / "elsewhere/user.txt"), "Bob\r\n 5 \r\n");
    EXPECT_EQ(readFile(here.dir / "elsewhere/notes.txt"), "mine\r\n");
}

TEST_F(HostileContent, AContentFolderThatVanishedIsAClearError) {
    choose("M", "U");
    writeUnit(joined(unitOf(1)));
    // Removed after the unit was written, so the path was valid a moment before and only the
    // folder is gone.
    std::filesystem::remove_all(w.dir / "content");
    auto error = readUnit();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isContentError());
    EXPECT_EQ(error->description(), "The unit file does not exist.");
    // The module list gone when the module screen comes back: the 506 box and the end.
    m.s.username = "Ann";
    Buttons buttons;
    EXPECT_THROW(initModuleScreen(m, buttons), ProgramEnded);
    EXPECT_EQ(w.boxes.last().text, "Error #506-Unexpected error # 76 occured: Path not found");
}

TEST(HostileUserFile, MinutesTooManyForSecondsAreRefusedNotWrittenBackAsInf) {
    // The limit is given in minutes and kept in seconds: 1e300 times 60 is 6e301, which a double
    // still holds. 1e308 times 60 is beyond its largest value, about 1.8e308, and would become
    // infinity.
    EXPECT_EQ(timelimitFromLine(" 1e300 "), 6e301);
    try {
        timelimitFromLine(" 1e308 ");
        ADD_FAILURE() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), errnum::Overflow);
    }
    // -1 comes back as -1 and not as -60, so it is not multiplied like a number of minutes.
    EXPECT_EQ(timelimitFromLine("-1 "), -1);
}

}  // namespace
