/*
 * Runs Main with a fake folder dialog and a fake first screen and checks how a start can end. The
 * dialog's answer goes in, the data and content folders come out in m.s, and the screen records
 * whether it was opened. Main returns 0 after an opened screen or a cancel and 1 after the 502
 * box, but a data folder in use ends it by a ProgramEnded exception. The message boxes and the end
 * status are read from the PlainWorld that the run used.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/Module1.h"
#include "core/Startup.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {
// The folder dialog: a test sets answer before Main runs, and an empty one means cancel.
class FakeDrive : public BrowseOwner {
public:
    std::string answer;
    std::string prompt;
    bool unloaded = false;
    std::string GetBrowseFolder(const std::string& p) override {
        prompt = p;
        return answer;
    }
    void unload() override { unloaded = true; }
};

// Logs its calls in one list, so the tests can check their order as well as their number.
class FakeForm1 : public FirstScreen {
public:
    std::vector<std::string> calls;
    void load() override { calls.push_back("load"); }
    void Init() override { calls.push_back("Init"); }
    void show() override { calls.push_back("show"); }
};

// googletest builds a new fixture for each test, so the folder, the fakes and the recorded boxes
// start fresh.
class StartupTest : public ::testing::Test, protected PlainWorld {
protected:
    StartupTest() { services.programfolder = "/opt/vantaro"; }
    TempFolder dir;
    FakeDrive drive;
    FakeForm1 form1;
};
}  // namespace

TEST_F(StartupTest, AFolderGainsOneSeparatorAndARootKeepsItsOne) {
    EXPECT_EQ(asDataFolder("/home/ann/drill"), "/home/ann/drill/");
    EXPECT_EQ(asDataFolder("/home/ann/drill/"), "/home/ann/drill/");
    EXPECT_EQ(asDataFolder("/"), "/");
    EXPECT_EQ(asDataFolder("/media/floppy//"), "/media/floppy/");
}

TEST_F(StartupTest, AChosenFolderOpensTheModuleScreen) {
    drive.answer = dir.path();
    EXPECT_EQ(Main(m, drive, form1), 0);
    EXPECT_EQ(drive.prompt, "Where do you want to store your data?");
    EXPECT_TRUE(drive.unloaded);
    // The chosen path gains its slash on the way into the state, as asDataFolder gives it.
    EXPECT_EQ(m.s.datafolder, dir.path() + "/");
    EXPECT_EQ(form1.calls, (std::vector<std::string>{"load", "Init", "show"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(StartupTest, CancelEndsWithNoWindowAndNoMessage) {
    drive.answer = "";
    EXPECT_EQ(Main(m, drive, form1), 0);  // the learner's own end
    EXPECT_TRUE(drive.unloaded);
    EXPECT_TRUE(form1.calls.empty());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(m.s.datafolder, "");
}

TEST_F(StartupTest, AFolderThatVanishedGivesThe502BoxAndNoWindow) {
    // Nothing creates this folder, so the path lies in a real place but does not exist.
    drive.answer = dir / "gone";
    EXPECT_EQ(Main(m, drive, form1), 1);  // the program ends on an error
    // Asserted first, because last() is of use only when a box was shown.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Error #502-Sorry, no such directory.");
    EXPECT_EQ(boxes.last().title, "Vantaro");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Critical);
    EXPECT_EQ(boxes.last().buttons, BoxButtons::Ok);
    EXPECT_TRUE(form1.calls.empty());
}

TEST_F(StartupTest, ADiskNotReadyAtTheCheckAlsoGivesThe502Box) {
    // The folder itself exists; the failure is set on the Attributes operation, so the box must
    // also come when the check cannot be made.
    FaultyDisk faulty(disk);
    faulty.fail({DiskOp::Attributes, "", 0, 71, -1});
    // A second Services and Module1 put the faulty disk in place. The boxes are still the
    // fixture's, so the message is read there.
    Services s2{boxes, faulty, clock, locale, random, end, "VTR", "", "/opt/vantaro"};
    Module1 m2(s2);
    drive.answer = dir.path();
    EXPECT_EQ(Main(m2, drive, form1), 1);
    EXPECT_EQ(boxes.last().text, "Error #502-Sorry, no such directory.");
    EXPECT_TRUE(form1.calls.empty());
}

TEST_F(StartupTest, TheCommandLineTextIsTheContentFolderUnchanged) {
    // The space, the slash at the end and the quotes must all survive: unlike the data folder,
    // this text is not brought into one form.
    Services s2{boxes, disk, clock, locale, random, end, "VTR", "/srv/content dir/ \"quoted\"", "/opt/vantaro"};
    Module1 m2(s2);
    drive.answer = dir.path();
    Main(m2, drive, form1);
    EXPECT_EQ(m2.s.contentfolder, "/srv/content dir/ \"quoted\"");
}

TEST_F(StartupTest, WithoutACommandLineTheProgramFolderIsTheContentFolder) {
    drive.answer = dir.path();
    Main(m, drive, form1);
    EXPECT_EQ(m.s.contentfolder, "/opt/vantaro");
}

TEST_F(StartupTest, AFolderInAnyLanguageIsReachedByItsBytes) {
    // The last name holds a single byte EB, which is not valid UTF-8, so a path that went through
    // a text conversion could miss the folder.
    for (const char* name :
         {"Donn\u00E9es", "\u0423\u0440\u043E\u043A\u0438", "Le\u00E7ons d'\u00E9t\u00E9", "Zo\xEB"}) {
        makeFolder(dir / name);
        drive.answer = dir / name;
        // The same form1 serves all rounds; without this the second round would count 6 calls.
        form1.calls.clear();
        EXPECT_EQ(Main(m, drive, form1), 0) << name;
        EXPECT_EQ(m.s.datafolder, dir / name + "/") << name;
        EXPECT_EQ(form1.calls.size(), 3u) << name;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// A second program on a data folder in use says so and ends with status 1, before any window;
// the first one keeps the folder. A folder given up is free again.
TEST_F(StartupTest, ADataFolderInUseByAnotherProgramGivesItsBoxAndEndsTheSecond) {
    drive.answer = dir.path();
    Main(m, drive, form1);
    ASSERT_EQ(form1.calls.size(), 3u);

    // A world of its own takes the part of the second program, with its own boxes and end status,
    // while m still holds the folder.
    PlainWorld second;
    FakeDrive drive2;
    FakeForm1 window2;
    // The slash at the end makes no other folder of it: asDataFolder gives both answers the same
    // form.
    drive2.answer = dir.path() + "/";
    EXPECT_THROW(Main(second.m, drive2, window2), ProgramEnded);
    ASSERT_EQ(second.boxes.shown().size(), 1u);
    EXPECT_EQ(second.boxes.last().text, "This data folder is in use by another Vantaro window.");
    EXPECT_EQ(second.boxes.last().title, "Vantaro");
    EXPECT_EQ(second.boxes.last().icon, BoxIcon::Critical);
    EXPECT_EQ(second.boxes.last().buttons, BoxButtons::Ok);
    EXPECT_EQ(second.end.lastStatus, 1);
    EXPECT_TRUE(window2.calls.empty());

    // Another folder is no obstacle.
    TempFolder other;
    PlainWorld third;
    FakeDrive drive3;
    FakeForm1 window3;
    drive3.answer = other.path();
    Main(third.m, drive3, window3);
    EXPECT_EQ(window3.calls.size(), 3u);
    EXPECT_TRUE(third.boxes.shown().empty());
}

// What is in use is the data folder itself, made first where it is missing: a second program on
// another folder whose data is a link to the first one's data is stopped as well, before any
// window, and nothing is written through the link.
TEST_F(StartupTest, AFolderWhoseDataIsALinkToADataFolderInUseIsInUseToo) {
    drive.answer = dir.path();
    Main(m, drive, form1);
    ASSERT_EQ(form1.calls.size(), 3u);
    // The first run has made the data folder, and the link below needs it as its target.
    ASSERT_TRUE(pathExists(dir / "data"));

    TempFolder other;
    // symlink takes the target first and the new link second, and returns 0 when it worked.
    ASSERT_EQ(::symlink((dir / "data").c_str(), (other / "data").c_str()), 0);
    PlainWorld second;
    FakeDrive drive2;
    FakeForm1 window2;
    drive2.answer = other.path();
    EXPECT_THROW(Main(second.m, drive2, window2), ProgramEnded);
    ASSERT_EQ(second.boxes.shown().size(), 1u);
    EXPECT_EQ(second.boxes.last().text, "This data folder is in use by another Vantaro window.");
    EXPECT_EQ(second.end.lastStatus, 1);
    EXPECT_TRUE(window2.calls.empty());
    // The list must be quite empty, so holding the folder may not leave a file inside it either.
    EXPECT_EQ(entriesOf(dir / "data"), std::vector<std::string>{});
}
