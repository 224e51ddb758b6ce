// One whole learning session through the real windows, from the folder chooser to a third drill run:
// identification, module, time limit, three drill runs, the summary, the maintenance screen, and the
// files each step leaves in the data folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/Startup.h"
#include "drill/window/Fluency.h"
#include "files/LineCipher.h"
#include "platform/qt/QtText.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Maintenance.h"
#include "screens/Screens.h"
#include "screens/Summary.h"
#include "tests/support/TestWorld.h"

namespace {

// The folder chooser's owner, answering with the data folder the learner picks.
class ChosenFolder : public BrowseOwner {
public:
    std::string path;
    // Every prompt is kept, so the test can check both the wording and that the chooser was asked
    // just once.
    std::vector<std::string> prompts;
    int unloads = 0;
    std::string GetBrowseFolder(const std::string& prompt) override {
        prompts.push_back(prompt);
        return path;
    }
    void unload() override { ++unloads; }
};

// The questions of the fixture unit Commas (file order: it holds "norand"), as the label shows them.
const char* const kCommasQuestions[] = {
    "Put the commas in:\nYes I know.",
    "Put the commas in:\nWe ate cake ice cream and pie.",
    "Put the commas in:\nDear Sir",
    "Put the commas in:\nAfter the rain the streets were empty.",
};
// Indexed like kCommasQuestions: entry 3 holds the five answer lines of the fourth question. Each
// string fills one AnswerBox, and leading spaces count in the comparison.
const std::vector<std::vector<std::string>> kCommasAnswers = {
    {"Yes, I know."},
    {"We ate cake, ice cream, and pie.", "A comma goes after each item but the last."},
    {"Dear Sir,"},
    {"After the rain, the streets were empty.", "A comma follows the opening phrase:", "  After the rain,",
     "then the main clause:", "  the streets were empty."},
};

// Splits on CR LF and adds no empty line after the final one: "a\r\nb\r\n" gives two lines. A tail
// without its line end is kept with a marker added, so a comparison of its text or length with the
// expected line fails.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Members are built in this order and destroyed in reverse, so the windows are gone before the
// temporary folders they work on. The helpers return AssertionResult rather than asserting
// themselves, which lets the test stop at its own line with the reason in the message.
class EndToEnd : public ::testing::Test, protected FaultyWorld {
protected:
    TempFolder dataDir;
    TempFolder contentDir;
    Screens screens{m};
    ChosenFolder drive;

    EndToEnd() {
        // The content folder is the command line, as when the program is started on it.
        services.commandline = contentDir.path();
        // The session runs on a copy, so the fixture folder stays as it is, and the end of the
        // test can check that the copy was not changed either.
        std::filesystem::copy(VANTARO_FIXTURES "/e2e/content", contentDir.path(),
                              std::filesystem::copy_options::recursive);
        drive.path = dataDir.path();
        locale.sign = ',';  // numbers on screen in the locale's form, files always with "."
        clock.time = DateTime{2007, 6, 15, 14, 3, 22, 5};
    }

    std::string data(const std::string& name) const { return dataDir / ("data/" + name); }
    // A missing file reads as a marker and an empty file as an empty string, so the two cannot be
    // confused in a comparison.
    std::string fileOrNone(const std::string& name) const {
        return pathExists(data(name)) ? readFile(data(name)) : std::string("<no file>");
    }

    std::vector<std::string> visibleWindows() const {
        std::vector<std::string> names;
        // Qt gives the top-level widgets in no promised order, hence the sort: callers compare the
        // whole list, and so also notice a window that should have closed. Widgets that Screens
        // does not count as loaded are left out.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (screens.isLoaded(w) && w->isVisible()) names.push_back(w->objectName().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A click on a control the learner can see.
    ::testing::AssertionResult press(QWidget& window, const char* name) {
        // The visibility check matters because click() also works on a hidden button, which a
        // learner could not reach. The button's handler runs inside click(), so callers can check
        // its effects straight away.
        auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
        if (!button) return ::testing::AssertionFailure() << window.objectName().toStdString() << " has no " << name;
        if (!button->isVisible())
            return ::testing::AssertionFailure()
                   << name << " of " << window.objectName().toStdString() << " is not on screen";
        button->click();
        return ::testing::AssertionSuccess();
    }

    QString label(QWidget& window, const char* name) {
        auto* l = window.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
    }
    bool visible(QWidget& window, const char* name) {
        auto* w = window.findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisible();
    }

    Fluency& fluency() { return screens.fluency(); }
    // The frame of Commas on screen, by its question; -1 for none of them.
    int frameOnScreen() {
        // The result is the frame's place in the unit file, not in the deck, so it stays the same
        // after a removal: the last frame is still 3 when frame 2 is gone. A missing label matches
        // no question and gives -1.
        QString q = label(fluency(), "QuestionBox");
        for (int i = 0; i < 4; ++i)
            if (q == QString::fromLatin1(kCommasQuestions[i])) return i;
        return -1;
    }
    // Answer on the frame on screen: its model answer lines show, the question stays.
    ::testing::AssertionResult answer(int expectedFrame) {
        // Checked before the click, so a wrong frame is reported as such and not as a mismatch in
        // the answer lines.
        if (frameOnScreen() != expectedFrame)
            return ::testing::AssertionFailure() << "frame " << frameOnScreen() << " on screen, not " << expectedFrame;
        if (auto r = press(fluency(), "Answer"); !r) return r;
        const auto& lines = kCommasAnswers[static_cast<std::size_t>(expectedFrame)];
        // All 14 boxes are compared, with empty text expected past the last line. For frame 0 that
        // means one line in AnswerBox_0 and nothing in boxes 1 to 13, so lines left from a longer
        // answer are caught.
        for (int i = 0; i < 14; ++i) {
            std::string want = i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : "";
            QString got = label(fluency(), ("AnswerBox_" + std::to_string(i)).c_str());
            if (got != QString::fromStdString(want))
                return ::testing::AssertionFailure() << "AnswerBox_" << i << " reads \"" << got.toStdString() << "\"";
        }
        for (const char* shown : {"Right", "Wrong", "Skip", "Previous", "Stop"})
            if (!visible(fluency(), shown)) return ::testing::AssertionFailure() << shown << " is not shown";
        if (visible(fluency(), "Answer")) return ::testing::AssertionFailure() << "Answer still shows";
        return ::testing::AssertionSuccess();
    }
    // The question of a frame, with no answer line and only Answer, Previous and Stop.
    ::testing::AssertionResult questionOf(int frame) {
        if (frameOnScreen() != frame)
            return ::testing::AssertionFailure() << "frame " << frameOnScreen() << " on screen, not " << frame;
        // A box that does not exist fails here too, because the marker text from label() is not
        // empty.
        for (int i = 0; i < 14; ++i)
            if (!label(fluency(), ("AnswerBox_" + std::to_string(i)).c_str()).isEmpty())
                return ::testing::AssertionFailure() << "AnswerBox_" << i << " is not empty";
        for (const char* hidden : {"Right", "Wrong", "Skip"})
            if (visible(fluency(), hidden))
                return ::testing::AssertionFailure() << hidden << " shows with the question";
        for (const char* shown : {"Answer", "Previous", "Stop"})
            if (!visible(fluency(), shown)) return ::testing::AssertionFailure() << shown << " is not shown";
        // Text typed for one frame must not carry over to the next one shown. After Previous this
        // is also what tells a freshly shown frame from one left untouched.
        if (!fluency().findChild<QPlainTextEdit*>("Scratch")->toPlainText().isEmpty())
            return ::testing::AssertionFailure() << "Scratch is not empty";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult mark(int frame, const char* button) {
        // Answer has to come first: Right, Wrong and Skip are hidden while only the question
        // shows, and press() refuses a hidden button.
        if (auto r = answer(frame); !r) return r;
        return press(fluency(), button);
    }

    // A unit start on the practice screen, watching the loading notice while the unit is read.
    std::vector<std::string> whileLoading;
    ::testing::AssertionResult startUnit(int index) {
        // Cleared first, so a start that never reaches the hook leaves an empty list and not the
        // windows of the run before. The hook must be in place before the click that calls it; it
        // notes the windows and then hands over to the real drill start, passing its result on.
        whileLoading.clear();
        screens.form2().setDrillStart([this] {
            whileLoading = visibleWindows();
            return screens.fluency().initalizefluency();
        });
        return press(screens.form2(), ("Drill_" + std::to_string(index)).c_str());
    }

    // The expected texts use the comma as decimal sign, as set for the locale in the constructor.
    // The caption, the button and the aim are the same for each run, so only the four changing
    // figures are parameters.
    void expectSummary(const char* numframes, const char* minright, const char* minwrong, const char* totaltime) {
        Summary& summary = screens.summary();
        EXPECT_EQ(label(summary, "UnitCaption"), "Commas Unit");
        EXPECT_EQ(summary.findChild<QPushButton*>("Drill")->text(), "Select New Editing Unit");
        EXPECT_EQ(label(summary, "aim"), "12,5");
        EXPECT_EQ(label(summary, "numframes"), numframes);
        EXPECT_EQ(label(summary, "minright"), minright);
        EXPECT_EQ(label(summary, "minwrong"), minwrong);
        EXPECT_EQ(label(summary, "totaltime"), totaltime);
    }
};

using Windows = std::vector<std::string>;

TEST_F(EndToEnd, WholeSessionFromTheFolderChooserToAThirdRun) {
    // Start-up: the data folder from the chooser, a new learner named Ann.
    boxes.answerInput("Ann");
    Main(m, drive, screens);
    EXPECT_EQ(drive.prompts, std::vector<std::string>{"Where do you want to store your data?"});
    EXPECT_EQ(drive.unloads, 1);
    EXPECT_EQ(m.s.datafolder, dataDir.path() + "/");
    EXPECT_EQ(m.s.contentfolder, contentDir.path());
    ASSERT_EQ(boxes.shown().size(), 2u) << ::testing::PrintToString(boxes.texts());
    const FakeBoxes::Shown& noData = boxes.shown()[0];
    EXPECT_EQ(noData.kind, FakeBoxes::Kind::Message);
    EXPECT_EQ(noData.text, "The disk contains no user data.");
    EXPECT_EQ(noData.title, "Vantaro");
    EXPECT_EQ(noData.buttons, BoxButtons::Ok);
    EXPECT_EQ(noData.icon, BoxIcon::None);
    const FakeBoxes::Shown& name = boxes.shown()[1];
    EXPECT_EQ(name.kind, FakeBoxes::Kind::Input);
    EXPECT_EQ(name.text, "What is your name?");
    EXPECT_EQ(name.title, "Pellwick");
    EXPECT_EQ(m.s.username, "Ann");
    EXPECT_EQ(fileOrNone("user.txt"), "Ann\r\n 15 \r\n");
    EXPECT_EQ(visibleWindows(), Windows{"Form1"});
    Form1& form1 = screens.form1();
    EXPECT_EQ(form1.findChild<QPushButton*>("Command1_0")->text(), "Editing");
    for (int i = 1; i < 24; ++i) EXPECT_FALSE(visible(form1, ("Command1_" + std::to_string(i)).c_str())) << i;
    boxes.clear();

    // The module, then a limit of one minute.
    ASSERT_TRUE(press(form1, "Command1_0"));
    EXPECT_EQ(visibleWindows(), Windows{"Form2"});
    EXPECT_TRUE(screens.summaryLoaded());
    Form2& form2 = screens.form2();
    EXPECT_EQ(label(form2, "Title"), "Editing Module");
    EXPECT_EQ(label(form2, "Label2"), "Current time limit is:  15 min");
    EXPECT_EQ(form2.findChild<QPushButton*>("Drill_0")->text(), "Commas");
    EXPECT_EQ(form2.findChild<QPushButton*>("Drill_1")->text(), "Hyphens");
    EXPECT_FALSE(visible(form2, "Drill_2"));
    ASSERT_TRUE(press(form2, "Command1_0"));
    EXPECT_EQ(label(form2, "Label2"), "Current time limit is:  1 min");
    EXPECT_EQ(form2.findChild<QLineEdit*>("Text1")->text(), "1");
    EXPECT_EQ(m.s.timelimit, 60);

    // First run: Right, Wrong, Remove, Previous, then the clock runs out.
    ASSERT_TRUE(startUnit(0));
    EXPECT_EQ(whileLoading, (Windows{"Form2", "Form3"}));
    EXPECT_EQ(visibleWindows(), Windows{"Fluency"});
    EXPECT_EQ(fileOrNone("user.txt"), "Ann\r\n 1 \r\n");
    EXPECT_EQ(label(fluency(), "Unit"), "The Current Unit is: Commas");
    EXPECT_TRUE(fluency().timer()->isActive());
    ASSERT_TRUE(questionOf(0));
    ASSERT_TRUE(mark(0, "Right"));
    ASSERT_TRUE(questionOf(1));
    ASSERT_TRUE(mark(1, "Wrong"));
    ASSERT_TRUE(questionOf(2));
    ASSERT_TRUE(mark(2, "Skip"));
    EXPECT_EQ(fileOrNone("EditingCommas.skp"), " 2 \r\n");
    ASSERT_TRUE(questionOf(3));
    QTest::keyClicks(fluency().findChild<QPlainTextEdit*>("Scratch"), "after the rain, then");
    // One back is the removed frame: the search steps past it to the same frame, fresh.
    ASSERT_TRUE(press(fluency(), "Previous"));
    ASSERT_TRUE(questionOf(3));
    EXPECT_EQ(m.s.numright, 1);
    EXPECT_EQ(m.s.numwrong, 1);
    EXPECT_EQ(m.s.numremoved, 1);
    EXPECT_EQ(m.s.framesleft, 3);
    for (int second = 1; second < 60; ++second) fluency().Timer1_Timer();
    EXPECT_EQ(visibleWindows(), Windows{"Fluency"}) << "the run ended before its minute";
    EXPECT_EQ(fileOrNone("record.txt"), "<no file>");
    fluency().Timer1_Timer();
    EXPECT_EQ(m.s.elapsed, 60);
    EXPECT_FALSE(fluency().timer()->isActive());
    EXPECT_EQ(visibleWindows(), Windows{"Summary"});
    expectSummary("3", "1", "1", "1");
    const std::string line1 = "Ann-Fri-06-15-2007-14:03:22-Editing-Commas-3-1-1-1-1";
    EXPECT_EQ(fileOrNone("record.txt"), line1 + "\r\n");
    EXPECT_EQ(fileOrNone("EditingCommas.skp"), " 2 \r\n");
    EXPECT_EQ(fileOrNone("user.txt"), "Ann\r\n 1 \r\n");
    EXPECT_TRUE(boxes.shown().empty()) << ::testing::PrintToString(boxes.texts());

    // Select New Unit, and a second run of the same unit twice through the deck: frame 2 never shows.
    ASSERT_TRUE(press(screens.summary(), "Drill"));
    EXPECT_EQ(visibleWindows(), Windows{"Form2"});
    EXPECT_EQ(m.s.unitnum, -1);
    EXPECT_EQ(label(form2, "Label2"), "Current time limit is:  1 min");
    clock.time = DateTime{2007, 6, 15, 14, 5, 40, 5};
    ASSERT_TRUE(startUnit(0));
    EXPECT_EQ(whileLoading, (Windows{"Form2", "Form3"}));
    EXPECT_EQ(visibleWindows(), Windows{"Fluency"});
    EXPECT_EQ(m.s.numright + m.s.numwrong + m.s.numremoved + m.s.elapsed, 0);
    EXPECT_EQ(m.s.framesleft, 3);
    const struct {
        int frame;
        const char* mark;
    } secondRun[] = {{0, "Right"}, {1, "Wrong"}, {3, "Right"}, {0, "Right"}, {1, "Right"}, {3, "Wrong"}};
    for (const auto& step : secondRun) {
        ASSERT_TRUE(questionOf(step.frame));
        ASSERT_TRUE(mark(step.frame, step.mark));
    }
    ASSERT_TRUE(questionOf(0)) << "a third pass starts at frame 0";
    for (int second = 0; second < 40; ++second) fluency().Timer1_Timer();
    ASSERT_TRUE(press(fluency(), "Stop"));
    EXPECT_EQ(visibleWindows(), Windows{"Summary"});
    expectSummary("3", "6", "3", "0,67");
    const std::string line2 = "Ann-Fri-06-15-2007-14:05:40-Editing-Commas-3-6-3-0-.67";
    EXPECT_EQ(fileOrNone("record.txt"), line1 + "\r\n" + line2 + "\r\n");
    EXPECT_EQ(fileOrNone("EditingCommas.skp"), " 2 \r\n");

    // Select New Module: straight to the module screen, nobody asked for a name.
    ASSERT_TRUE(press(screens.summary(), "Command2"));
    EXPECT_EQ(visibleWindows(), Windows{"Form1"});
    EXPECT_TRUE(boxes.shown().empty()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(form1.findChild<QPushButton*>("Command1_0")->text(), "Editing");

    // Back into the module; the maintenance screen deletes the removal list.
    ASSERT_TRUE(press(form1, "Command1_0"));
    EXPECT_EQ(visibleWindows(), Windows{"Form2"});
    EXPECT_EQ(label(form2, "Label2"), "Current time limit is:  1 min");
    EXPECT_EQ(form2.findChild<QLineEdit*>("Text1")->text(), "1");
    ASSERT_TRUE(press(form2, "Skip"));
    EXPECT_EQ(visibleWindows(), Windows{"Maintenance"});
    auto* file1 = screens.maintenance().findChild<QListWidget*>("File1");
    ASSERT_EQ(file1->count(), 1);
    EXPECT_EQ(file1->item(0)->text(), "EditingCommas.skp");
    file1->item(0)->setSelected(true);
    ASSERT_TRUE(press(screens.maintenance(), "Command1"));
    EXPECT_EQ(file1->count(), 0);
    EXPECT_FALSE(pathExists(data("EditingCommas.skp")));
    EXPECT_TRUE(pathExists(data("user.txt")));
    EXPECT_TRUE(pathExists(data("record.txt")));
    EXPECT_TRUE(boxes.shown().empty()) << ::testing::PrintToString(boxes.texts());
    ASSERT_TRUE(press(screens.maintenance(), "Command2"));
    EXPECT_EQ(visibleWindows(), Windows{"Form2"});

    // Third run: every frame is back.
    clock.time = DateTime{2007, 6, 15, 14, 9, 5, 5};
    ASSERT_TRUE(startUnit(0));
    EXPECT_EQ(visibleWindows(), Windows{"Fluency"});
    EXPECT_EQ(m.s.framesleft, 4);
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(questionOf(frame));
        ASSERT_TRUE(mark(frame, "Right"));
    }
    ASSERT_TRUE(questionOf(0));
    for (int second = 0; second < 30; ++second) fluency().Timer1_Timer();
    ASSERT_TRUE(press(fluency(), "Stop"));
    EXPECT_EQ(visibleWindows(), Windows{"Summary"});
    expectSummary("4", "8", "0", "0,5");
    const std::string line3 = "Ann-Fri-06-15-2007-14:09:05-Editing-Commas-4-8-0-0-.5";

    // What the session leaves in the data folder.
    EXPECT_EQ(fileOrNone("record.txt"), line1 + "\r\n" + line2 + "\r\n" + line3 + "\r\n");
    std::vector<std::string> enciphered = linesOf(fileOrNone("record.enc"));
    const std::vector<std::string> plain{line1, line2, line3};
    ASSERT_EQ(enciphered.size(), plain.size()) << fileOrNone("record.enc");
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NE(enciphered[i], plain[i]) << "line " << i + 1 << " is not enciphered";
        EXPECT_EQ(enciphered[i].size(), plain[i].size()) << "line " << i + 1;
        EXPECT_EQ(decryptline(enciphered[i], "VTR"), plain[i]) << "line " << i + 1;
    }
    EXPECT_EQ(fileOrNone("EditingCommas.skp"), "<no file>");
    EXPECT_EQ(fileOrNone("user.txt"), "Ann\r\n 1 \r\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "data"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"frames.txt", "record.enc", "record.txt", "user.txt"}));
    // The content folder is only read.
    EXPECT_EQ(readFile(contentDir / "Editing/units.txt"), "Commas\r\nHyphens\r\n");
    std::size_t contentFiles = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir.path()))
        contentFiles += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(contentFiles, 4u);

    EXPECT_TRUE(boxes.shown().empty()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(random.seeds, 3);
    EXPECT_EQ(end.ends, 0);
}

}  // namespace
