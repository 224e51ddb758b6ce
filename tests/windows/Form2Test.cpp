/*
 * Drives the practice screen through its own widgets and checks what the learner would see, what
 * lands in the shared state m.s and what is left on disk. A typical test writes a unit list and a
 * user file into a temporary folder, calls Init() so that the screen reads both, then clicks or
 * types and looks at the labels, the message boxes and the files. The disk, the boxes and the
 * locale are test doubles, so a test can make a step fail or count the calls. A unit start is
 * usually caught by a callback that records the state at that moment instead of opening the drill
 * window. Settings in m.s must be made before Init(), because the paths and the reading depend on
 * them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Module1.h"
#include "drill/window/Fluency.h"
#include "files/LineCipher.h"
#include "platform/PosixDisk.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/MarkedEnd.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Form3.h"
#include "screens/Maintenance.h"
#include "screens/Screens.h"
#include "tests/support/Replacements.h"
#include "tests/support/TestWorld.h"

namespace {

using Lines = std::vector<std::string>;

// TestWorld is a base class, so m, dir, boxes and disk exist before the members below are built
// and outlive them. Within the class, screens must stay declared ahead of form, which is a
// reference to the screen it hands out.
class Form2Test : public ::testing::Test, protected TestWorld {
protected:
    Screens screens{m};
    Form2& form = screens.form2();

    // Prepares folders and settings but neither writes a file nor calls Init(), so a test can
    // still change the module name, the extension or the encryption first. Parent folders come
    // before the folders inside them.
    void SetUp() override {
        makeFolder(dir / "content");
        makeFolder(dir / "content/Grammar");
        makeFolder(dir / "data");
        m.s.contentfolder = dir / "content";
        // This is the temporary folder itself with a closing slash, not its data subfolder, where
        // user.txt lies. The content folder above is given without a slash.
        m.s.datafolder = dir.path() + "/";
        m.s.modulenames[0] = "Grammar";
        m.s.modulenum = 0;
        m.s.encrypted = false;
        m.s.unitext = ".txt";
        m.s.username = "Ann";
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the screens still exist here. They
        // are hidden and not closed, because closing the practice screen ends the program, as the
        // death test below shows.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }

    // Worked out anew at each call from the current module name and extension:
    // content/Grammar/units.txt at first, content/Grammar/units.enc once a test has switched to
    // enciphered content. It looks at module 0 only, which is the module SetUp selects.
    std::string unitList() const { return dir / ("content/" + m.s.modulenames[0] + "/units" + m.s.unitext); }
    std::string userFile() const { return dir / "data/user.txt"; }
    // Each name is enciphered on its own and the line end is added in plain, so the file still
    // splits into lines before deciphering. The last name gets a line end too, which makes
    // {"Nouns", ""} a list of two lines. The flag decides the bytes and unitext the file name, so
    // a test that switches one must switch the other.
    void writeUnits(const Lines& names) {
        std::string bytes;
        for (const auto& n : names) bytes += (m.s.encrypted ? encryptline(n, "VTR") : n) + "\r\n";
        writeFile(unitList(), bytes);
    }
    void writeUser(const std::string& line2) { writeFile(userFile(), "Ann\r\n" + line2 + "\r\n"); }
    // Both files must be on disk before Init(), which reads them. Calling this again in one test
    // replaces the files and refreshes the same screen, so state from the earlier pass is still
    // there for Init() to deal with.
    void fill(const Lines& units = {"Unit 1", "Unit 2", "Unit 3"}, const std::string& line2 = " 15 ") {
        writeUnits(units);
        writeUser(line2);
        form.Init();
    }

    // Looks a widget up by its object name. A wrong name is reported with EXPECT, since ASSERT
    // cannot be used in a function that returns a value, and null is returned; a caller that wants
    // to stop there has to assert for itself.
    template <typename T = QWidget>
    T* control(const QString& name) {
        T* w = form.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QPushButton* button(const QString& name) { return control<QPushButton>(name); }
    // k counts from 0 to 23 and is the same index as in m.s.unitnames and m.s.unitnum, while line
    // numbers in messages count from 1.
    QPushButton* drill(int k) { return button(QStringLiteral("Drill_%1").arg(k)); }
    std::string status() { return textOf(control<QLabel>(QStringLiteral("Label2"))->text()); }
    std::string minutesBox() { return textOf(control<QLineEdit>(QStringLiteral("Text1"))->text()); }
    // Puts the whole text in at one stroke, so the screen never sees a half-typed number. That
    // suits texts that must have no effect at all.
    void setMinutes(const char* text) {
        control<QLineEdit>(QStringLiteral("Text1"))->setText(QString::fromLatin1(text));
    }
    // Sends real key presses, so "1.5" reaches the screen as "1", "1." and "1.5" in turn. The box
    // is cleared first because the keys would otherwise add to the old text.
    void typeMinutes(const char* text) {
        QLineEdit* box = control<QLineEdit>(QStringLiteral("Text1"));
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    // A start that only reports what it saw.
    struct Seen {
        int calls = 0;
        bool noticeShown = false;
        bool practiceShown = false;
        std::string userFile;
        // No unit has this number, so a start that never came cannot be mistaken for a start of
        // unit 0.
        std::int16_t unitnum = -5;
    };
    // Clears the record and puts a callback in place of the drill window. The result plays the
    // part of the drill's answer: true means a run has started and the practice screen hides,
    // false means none has and the screen stays.
    void watchStart(bool result) {
        seen_ = {};
        form.setDrillStart([this, result] {
            ++seen_.calls;
            // The notice is up only during the start and gone again after the click, so it has to
            // be looked at from in here. form3Loaded() comes first so that form3() is asked for
            // only once the notice is loaded.
            seen_.noticeShown = screens.form3Loaded() && screens.form3().isVisible();
            seen_.practiceShown = form.isVisible();
            // Written before the run; it becomes the file while the unit is read.
            seen_.userFile = replacementBeside(dir / "data");
            if (seen_.userFile.empty()) seen_.userFile = readFile(userFile());  // it has become the file already
            seen_.unitnum = m.s.unitnum;
            return result;
        });
    }
    Seen seen_;
};

}  // namespace

TEST_F(Form2Test, UnitButtonsFollowTheUnitListPlainAndEnciphered) {
    for (bool enciphered : {false, true}) {
        SCOPED_TRACE(enciphered ? "enciphered" : "plain");
        m.s.encrypted = enciphered;
        m.s.unitext = enciphered ? ".enc" : ".txt";
        // Index 3 is the first one past the three-line list, so this shows whether Init() writes
        // further than it read.
        m.s.unitnames[3] = "left over";
        // The empty third line still counts as a unit: its button is shown, and the first hidden
        // one is button 3.
        fill({"Nouns", "Verbs & more", ""});
        EXPECT_EQ(m.s.unitnames[0], "Nouns");
        EXPECT_EQ(m.s.unitnames[1], "Verbs & more");
        EXPECT_EQ(m.s.unitnames[2], "");
        EXPECT_EQ(m.s.unitnames[3], "left over");  // past the list: untouched, never shown
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(drill(k)->isHidden()) << k;
        EXPECT_EQ(drill(0)->text(), QStringLiteral("Nouns"));
        for (int k = 3; k < 24; ++k) EXPECT_TRUE(drill(k)->isHidden()) << k;
        EXPECT_TRUE(boxes.shown().empty());
    }
}

// The list is read by the text rule on its deciphered bytes; a button shows each name as text.
TEST_F(Form2Test, UnitNamesInAnyLanguageFromEitherCode) {
    // stored holds the raw bytes of each line before any enciphering, names the UTF-8 text
    // expected in m.s and on the button.
    struct Case {
        const char* what;
        Lines stored;
        Lines names;
    };
    // The bytes C9 74 E9 cannot be UTF-8, because C9 must be followed by a continuation byte and
    // 74 is the letter t, so they are read as Windows-1252. In the last case C3 A9 would be one
    // accented letter in UTF-8, but the lone E9 two lines later rules UTF-8 out for the list, and
    // the pair becomes two characters.
    const Case cases[] = {
        {"UTF-8",
         {"G\xC3\xA9ographie", "\xD0\xA3\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB8"},
         {"G\u00E9ographie", "\u0423\u0440\u043E\u043A\u0438"}},
        {"Windows-1252", {"\xC9t\xE9", "\x93Z\x94"}, {"\u00C9t\u00E9", "\u201CZ\u201D"}},
        // The last line is no UTF-8: the whole list is Windows-1252, the first name too.
        {"Windows-1252 found at the last line",
         {"\xC3\xA9t\xC3\xA9", "ASCII", "\xE9"},
         {"\u00C3\u00A9t\u00C3\u00A9", "ASCII", "\u00E9"}},
    };
    for (bool enciphered : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(enciphered ? "enciphered, " : "plain, ") + c.what);
            m.s.encrypted = enciphered;
            m.s.unitext = enciphered ? ".enc" : ".txt";
            // An enciphered line that happened to contain CR or LF would break into two lines in
            // the file and spoil the case. This tests the chosen data, not the screen.
            for (const std::string& line : c.stored)
                ASSERT_EQ(encryptline(line, "VTR").find_first_of("\r\n"), std::string::npos) << "cannot be stored";
            fill(c.stored);
            for (std::size_t k = 0; k < c.names.size(); ++k) {
                EXPECT_EQ(m.s.unitnames[k], c.names[k]) << k;
                EXPECT_EQ(drill(static_cast<int>(k))->text(), QString::fromStdString(c.names[k])) << k;
            }
            EXPECT_TRUE(boxes.shown().empty());
        }
    }
}

TEST_F(Form2Test, AByteOrderMarkIsNoPartOfTheFirstUnitName) {
    // The mark EF BB BF stands directly before the first name's own bytes. If it stayed, the name
    // would begin with an invisible character and would no longer match the name of its unit file.
    fill({"\xEF\xBB\xBF\xC3\x89t\xC3\xA9", "Z"});
    EXPECT_EQ(m.s.unitnames[0], "\u00C9t\u00E9");
    EXPECT_EQ(drill(0)->text(), QString::fromUtf8("\u00C9t\u00E9"));
}

TEST_F(Form2Test, AnEmptyUnitListHidesEveryUnitButton) {
    // Shows three buttons first, so that the second Init() has something to hide. A file of zero
    // bytes is a list with no units and gives no message, unlike a missing file.
    fill();
    writeFile(unitList(), "");
    form.Init();
    for (int k = 0; k < 24; ++k) EXPECT_TRUE(drill(k)->isHidden()) << k;
    EXPECT_TRUE(boxes.shown().empty());
}

// Two buttons would start the same unit and share its removal list: the list is refused at the
// second, and the units before it are shown.
TEST_F(Form2Test, AUnitNamedTwiceIsRefusedWithTheLineOfItsSecondName) {
    fill({"Nouns", "Verbs", "Nouns", "Adjectives"});
    EXPECT_FALSE(drill(0)->isHidden());
    EXPECT_FALSE(drill(1)->isHidden());
    for (int k = 2; k < 24; ++k) EXPECT_TRUE(drill(k)->isHidden()) << k;
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "The file " + unitList() +
                                     ", line 3, cannot be used.\rThe unit list names the unit \"Nouns\" a second "
                                     "time (first at line 1).");
}

TEST_F(Form2Test, AListOfMoreThan24LinesShowsTheFirst24AndSaysSo) {
    Lines names;
    for (int i = 0; i < 26; ++i) names.push_back("U" + std::to_string(i));
    fill(names);
    for (int k = 0; k < 24; ++k) EXPECT_FALSE(drill(k)->isHidden()) << k;
    EXPECT_EQ(drill(23)->text(), QStringLiteral("U23"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find(unitList() + ", line 25"), std::string::npos) << boxes.last().text;
    EXPECT_NE(boxes.last().text.find("more than 24 lines"), std::string::npos);
    EXPECT_EQ(status(), "Current time limit is:  15 min");
}

// Three calls of Init() on one screen, each with a single thing wrong. The boxes are cleared in
// between so that each count covers one call, and the limit of 5 minutes read in the first call
// has to survive the two that cannot read one.
TEST_F(Form2Test, AMissingUnitListOrUserFileGivesOneBoxAndAUsableScreen) {
    writeUser(" 5 ");
    form.Init();  // no unit list
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "The file " + unitList() + ", cannot be used.\rThe unit list does not exist.");
    EXPECT_EQ(boxes.last().title, "Vantaro");
    for (int k = 0; k < 24; ++k) EXPECT_TRUE(drill(k)->isHidden());
    EXPECT_EQ(status(), "Current time limit is:  5 min");
    EXPECT_EQ(textOf(control<QLabel>(QStringLiteral("Title"))->text()), "Grammar Module");

    boxes.clear();
    std::remove(userFile().c_str());
    writeUnits({"A", "B"});
    form.Init();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "The file " + userFile() + ", cannot be used.\rThe user file does not exist.");
    EXPECT_FALSE(drill(1)->isHidden());
    EXPECT_EQ(m.s.timelimit, 300);  // kept from before
    EXPECT_EQ(status(), "Current time limit is:  5 min");

    boxes.clear();
    writeFile(userFile(), "Ann\r\n");
    form.Init();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(
        boxes.last().text,
        "The file " + userFile() + ", line 2, cannot be used.\rThe user file has no line 2 with the last time limit.");
    // As many closes as opens: the failed readings leave no file open.
    EXPECT_EQ(disk.count(DiskOp::Open), disk.count(DiskOp::Close));
}

TEST_F(Form2Test, StatusLineAndMinutesBoxFollowTheUserFile) {
    // The file counts in minutes and m.s.timelimit in seconds, so 1.5 becomes 90. A value of -1
    // means no limit and is kept as it is, not multiplied. Text that is no number reads as 0. The
    // status line writes a half as .5, the box as 0.5.
    struct Case {
        const char* line2;
        double seconds;
        const char* status;
        const char* box;
    } cases[] = {
        {" 5 ", 300, "Current time limit is:  5 min", "5"},    {" 1.5 ", 90, "Current time limit is:  1.5 min", "1.5"},
        {" .5 ", 30, "Current time limit is:  .5 min", "0.5"}, {"-1 ", -1, "There is no time limit.", "-1"},
        {" 0 ", 0, "Current time limit is:  0 min", "0"},      {"many", 0, "Current time limit is:  0 min", "0"},
        {" 15 ", 900, "Current time limit is:  15 min", "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line2);
        fill({"A"}, c.line2);
        EXPECT_EQ(m.s.timelimit, c.seconds);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(minutesBox(), c.box);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Form2Test, AFractionOfAMinuteReadsTheSameUnderACommaLocale) {
    // The default locale belongs to the whole process, so it is put back right after fill(),
    // before anything is checked. Qt's locale and the program's own decimal sign are both set to a
    // comma, since a number could pass through either.
    QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    locale.sign = ',';
    fill({"A"}, " 1.5 ");
    QLocale::setDefault(before);
    EXPECT_EQ(m.s.timelimit, 90);
    EXPECT_EQ(minutesBox(), "1.5");
    EXPECT_EQ(status(), "Current time limit is:  1.5 min");
}

// The word is looked for anywhere in the name and in any case, which is why "Submodules" gets no "
// Module" added.
TEST_F(Form2Test, TitleKeepsANameThatSaysModule) {
    struct Case {
        const char* name;
        const char* title;
    } cases[] = {{"Grammar", "Grammar Module"},
                 {"Module 3", "Module 3"},
                 {"Editing MODULE", "Editing MODULE"},
                 {"Submodules", "Submodules"}};
    for (const auto& c : cases) {
        m.s.modulenames[0] = c.name;
        // The unit list lies in a folder named after the module, so that folder must exist before
        // fill() writes the list.
        makeFolder(dir / ("content/" + std::string(c.name)));
        fill({"A"});
        EXPECT_EQ(textOf(control<QLabel>(QStringLiteral("Title"))->text()), c.title);
    }
}

TEST_F(Form2Test, LimitButtonsSetTheLimitTheStatusAndTheBox) {
    fill();
    // The button for no limit empties the box, whereas a limit of -1 read from the user file shows
    // as "-1" there.
    struct Case {
        int index;
        double seconds;
        const char* status;
        const char* box;
    } cases[] = {
        {0, 60, "Current time limit is:  1 min", "1"},
        {1, 300, "Current time limit is:  5 min", "5"},
        {2, 600, "Current time limit is:  10 min", "10"},
        {3, -1, "There is no time limit.", ""},
    };
    for (const auto& c : cases) {
        button(QStringLiteral("Command1_%1").arg(c.index))->click();
        EXPECT_EQ(m.s.timelimit, c.seconds) << c.index;
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(minutesBox(), c.box);
    }
}

TEST_F(Form2Test, TypedMinutesAboveZeroSetTheLimitAndNothingElseDoes) {
    fill();
    typeMinutes("1.5");
    EXPECT_EQ(m.s.timelimit, 90);
    EXPECT_EQ(status(), "Current time limit is:  1.5 min");
    typeMinutes(".5");
    EXPECT_EQ(m.s.timelimit, 30);
    EXPECT_EQ(status(), "Current time limit is:  .5 min");
    // The number at the start counts and the rest is passed over: 2.5 times 60 is 150.
    typeMinutes("2.5 min");
    EXPECT_EQ(m.s.timelimit, 150);

    // Sets a known limit of 300 seconds, which each text below must leave alone: zero, negatives,
    // no number, nothing at all, and 1e999, which is too large for a double. The last step repeats
    // this from the state without a limit, where a typed 0 must not bring one back.
    button(QStringLiteral("Command1_1"))->click();
    for (const char* ignored : {"0", "-3", "abc", "", "1e999", " -0.5"}) {
        setMinutes(ignored);
        EXPECT_EQ(m.s.timelimit, 300) << ignored;
        EXPECT_EQ(status(), "Current time limit is:  5 min") << ignored;
    }
    button(QStringLiteral("Command1_3"))->click();
    typeMinutes("0");
    EXPECT_EQ(status(), "There is no time limit.");
}

TEST_F(Form2Test, AUnitStartWritesTheLimitShowsTheNoticeAndKeepsTheScreenWhenNoRunStarts) {
    // line2 is the exact text the start must write. A positive number has a blank where the minus
    // sign would be and another after it, so 5 minutes gives " 5 " and no limit gives "-1 ".
    struct Case {
        const char* how;
        std::function<void()> set;
        const char* line2;
    } cases[] = {
        {"5 min", [&] { button(QStringLiteral("Command1_1"))->click(); }, " 5 "},
        {"No Limit", [&] { button(QStringLiteral("Command1_3"))->click(); }, "-1 "},
        {"typed 1.5", [&] { typeMinutes("1.5"); }, " 1.5 "},
        {"typed .5", [&] { typeMinutes(".5"); }, " .5 "},
    };
    fill();
    form.show();
    watchStart(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.set();
        drill(2)->click();
        EXPECT_EQ(seen_.calls, 1);
        EXPECT_TRUE(seen_.noticeShown);
        EXPECT_TRUE(seen_.practiceShown);
        EXPECT_EQ(seen_.unitnum, 2);
        EXPECT_EQ(seen_.userFile, "Ann\r\n" + std::string(c.line2) + "\r\n");
        // During the start the text may still be in a replacement file beside user.txt. After the
        // click it must be in user.txt itself, unchanged.
        EXPECT_EQ(readFile(userFile()), seen_.userFile);
        EXPECT_FALSE(screens.form3().isVisible());
        EXPECT_TRUE(form.isVisible());
        // watchStart() was called once for all the cases, so the count is set back by hand. The
        // other fields are overwritten by the next start.
        seen_.calls = 0;
    }
    EXPECT_TRUE(replacementsIn(dir / "data").empty());
    // Four starts, so at least four calls that close all files.
    EXPECT_GE(disk.count(DiskOp::CloseAll), 4);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Form2Test, AStartedRunHidesThePracticeScreen) {
    // No limit button is pressed here, so the value written back is the one Init() read: 1.5
    // minutes, held as 90 seconds and turned into " 1.5 " again.
    fill({"A", "B"}, " 1.5 ");
    form.show();
    watchStart(true);
    drill(1)->click();
    EXPECT_EQ(seen_.calls, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(screens.form3().isVisible());
    EXPECT_EQ(m.s.unitnum, 1);
    EXPECT_EQ(readFile(userFile()), "Ann\r\n 1.5 \r\n");
}

// The limit goes from text to seconds and back to text. If the comma got into the writing, the
// file would hold " 1,5 ".
TEST_F(Form2Test, ALimitFromTheUserFileIsWrittenBackTheSameUnderACommaLocale) {
    locale.sign = ',';
    fill({"A"}, " 1.5 ");
    watchStart(false);
    drill(0)->click();
    EXPECT_EQ(readFile(userFile()), "Ann\r\n 1.5 \r\n");
}

// No callback is set, so the click goes through to the drill window. The test writes no unit file
// for "Unit 1", so the window is loaded but no run starts: the practice screen stays and the
// notice is gone.
TEST_F(Form2Test, WithoutAStandInTheUnitStartCallsTheDrillWindow) {
    fill();
    form.show();
    drill(0)->click();
    EXPECT_TRUE(screens.fluencyLoaded());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(screens.form3().isVisible());
}

// The user file is flushed while the unit is read. When it cannot become the file, the run is
// taken back before its window is painted: the learner stays on the practice screen, as when
// the file could not be written at all, and can start again.
TEST_F(Form2Test, AUserFileThatCannotBeFinishedTakesTheStartBack) {
    fill();
    // This start runs the real drill window, which needs a unit file: the unit's name plus the
    // extension, in the module's folder.
    writeFile(dir / "content/Grammar/Unit 1.txt", "30\r\nid\r\nq1\r\nans\r\na1\r\nid\r\n");
    form.show();
    // Fails the last step of writing user.txt, which the learner sees as "Disk full". The fault
    // strikes once, so the second start below goes through.
    disk.fail({DiskOp::FinishClose, "user.txt", 0, 61, 1});
    button(QStringLiteral("Command1_1"))->click();  // 5 min
    drill(0)->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "The file " + userFile() + ", cannot be used.\rDisk full");
    ASSERT_TRUE(screens.fluencyLoaded());
    Fluency& fluency = screens.fluency();
    EXPECT_FALSE(fluency.isVisible());
    EXPECT_FALSE(fluency.timer()->isActive());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(screens.form3().isVisible());
    EXPECT_FALSE(pathExists(dir / "data/record.txt"));  // no run, no record

    // The same click now succeeds without a new box, so the count stays at 1. The 5 minutes chosen
    // before the failed start are still in force and reach the file.
    drill(0)->click();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(fluency.isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(fluency.timer()->isActive());
    EXPECT_EQ(readFile(userFile()), "Ann\r\n 5 \r\n");
    EXPECT_TRUE(replacementsIn(dir / "data").empty());
}

TEST_F(Form2Test, HostileNamesAreRefusedAndNothingIsWritten) {
    // Init() takes these names without complaint and shows them; they are refused only when their
    // button is clicked.
    fill({"Good", "..", "a/b", "."});
    ASSERT_TRUE(boxes.shown().empty());
    const std::string before = readFile(userFile());
    // The callback would answer true, so a name that slipped through would raise the call count
    // and hide the practice screen.
    watchStart(true);
    form.show();
    for (int k : {1, 2, 3}) {
        SCOPED_TRACE(k);
        boxes.clear();
        int opens = disk.count(DiskOp::Open);
        drill(k)->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.last().text.find("cannot be used"), std::string::npos) << boxes.last().text;
        EXPECT_NE(boxes.last().text.find(unitList()), std::string::npos) << boxes.last().text;
        // The refusal comes before any file is opened, and the unit number keeps its old value.
        EXPECT_EQ(disk.count(DiskOp::Open), opens);
        EXPECT_EQ(seen_.calls, 0);
        EXPECT_EQ(m.s.unitnum, 0);
    }
    // A module name that leaves the content folder: no list is read, no unit starts.
    for (const char* module : {"..", "a/b"}) {
        SCOPED_TRACE(module);
        boxes.clear();
        m.s.modulenames[0] = module;
        int opens = disk.count(DiskOp::Open);
        form.Init();
        EXPECT_EQ(disk.count(DiskOp::Open), opens + 1);  // the user file only
        // click() acts on an enabled button even when it is hidden, so the start is tested
        // whatever Init() did to the button. One box comes from Init() and one from the click, and
        // both name modules.txt, where the module name comes from.
        drill(0)->click();
        ASSERT_EQ(boxes.shown().size(), 2u);
        for (const auto& box : boxes.shown()) EXPECT_NE(box.text.find("modules.txt"), std::string::npos);
        EXPECT_EQ(seen_.calls, 0);
    }
    EXPECT_EQ(readFile(userFile()), before);
    EXPECT_TRUE(form.isVisible());
}

// The unit file of a unit called "units" would be the list itself: the learner is told so, and
// the list is never read as a unit.
TEST_F(Form2Test, AUnitNamedAsTheUnitListIsRefusedAndNothingIsWritten) {
    for (bool enciphered : {false, true}) {
        SCOPED_TRACE(enciphered ? "enciphered" : "plain");
        m.s.encrypted = enciphered;
        m.s.unitext = enciphered ? ".enc" : ".txt";
        // As with the other refused names, the list itself is accepted and the click is what gets
        // refused. The expected file name follows the extension: units.txt in the plain pass,
        // units.enc in the enciphered one.
        fill({"Good", "units"});
        ASSERT_TRUE(boxes.shown().empty());
        const std::string before = readFile(userFile());
        watchStart(true);
        form.show();
        drill(1)->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, "The file " + unitList() +
                                         ", cannot be used.\rThe unit name \"units\" cannot be used: its unit file "
                                         "would be units" +
                                         m.s.unitext + ", the unit list itself.");
        EXPECT_EQ(seen_.calls, 0);
        EXPECT_EQ(readFile(userFile()), before);
        EXPECT_TRUE(form.isVisible());
        boxes.clear();
    }
}

TEST_F(Form2Test, AUnitStartWithoutAUserFileSaysSoAndStartsNothing) {
    fill();
    // Removed after Init() has read it, so the start itself has to notice. It must not create a
    // new file in its place.
    std::remove(userFile().c_str());
    watchStart(true);
    drill(0)->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "The file " + userFile() + ", cannot be used.\rThe user file does not exist.");
    EXPECT_EQ(seen_.calls, 0);
    EXPECT_FALSE(pathExists(userFile()));
}

TEST_F(Form2Test, SelectNewModuleGoesBackToTheModuleScreen) {
    writeFile(dir / "content/modules.txt", "Grammar\r\n");
    fill();
    form.show();
    button(QStringLiteral("Command2"))->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(screens.form1().isVisible());
    EXPECT_FALSE(screens.summaryLoaded());
    // Closing all files is the last disk call of the click, after whatever reading the change of
    // screen needed.
    EXPECT_EQ(disk.calls().back().op, DiskOp::CloseAll);
}

TEST_F(Form2Test, SelectNewModuleGoesOnPastAFailingStep) {
    writeFile(dir / "content/modules.txt", "Grammar\r\n");
    fill();
    form.show();
    disk.fail({DiskOp::CloseAll, "", 0, 57, 1});
    button(QStringLiteral("Command2"))->click();
    // Proves that the fault really struck; without this the test would also pass if the files were
    // never closed. The failure is passed over without a box.
    EXPECT_EQ(disk.faultsThrown(), 1);
    EXPECT_TRUE(screens.form1().isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Form2Test, MaintenanceShowsTheMaintenanceScreen) {
    fill();
    form.show();
    // The button's object name is Skip, but its label reads "Maintenance", as the layout table
    // below confirms.
    button(QStringLiteral("Skip"))->click();
    ASSERT_TRUE(screens.maintenanceLoaded());
    EXPECT_TRUE(screens.maintenance().isVisible());
    EXPECT_FALSE(form.isVisible());
}

// The end must not unwind through the window system, so it is watched from outside the process.
TEST(Form2DeathTest, ExitAndClosingEndTheProgramAtOnce) {
    PosixDisk disk;
    FakeBoxes boxes;
    FixedClock clock;
    FixedLocale locale;
    ScriptedRandom random;
    MarkedEnd end;
    Services services{boxes, disk, clock, locale, random, end, "VTR", "", ""};
    Module1 m{services};
    Screens screens{m};
    Form2& form = screens.form2();
    form.show();
    EXPECT_EXIT(form.findChild<QPushButton*>(QStringLiteral("Exit"))->click(), ::testing::ExitedWithCode(0),
                "the program ends here");
    EXPECT_EXIT(form.close(), ::testing::ExitedWithCode(0), "the program ends here");
    // The click and the close happened in child processes, so in this process the form is still
    // open. It is hidden because close() would end the test program.
    form.hide();
}

TEST_F(Form2Test, ControlsStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Practice"));
    EXPECT_EQ(form.size(), QSize(twips(9480), twips(6480)));
    // Positions and sizes are in twips. A points value of 0 leaves the font size out of the
    // comparison, and a null text does the same for the text. Init() is not called here, so the
    // table describes the form as it is built.
    struct Place {
        const char* name;
        int left, top, width, height;
        const char* family;
        double points;
        const char* text;
    } places[] = {
        {"Label3", 4080, 0, 2055, 1335, "Times New Roman", 48, "V"},
        {"Label5", 4553, 120, 1335, 1095, "Times New Roman", 0, "antaro"},
        {"Label7", 5760, 120, 375, 255, "MS Sans Serif", 8.25, "TM"},
        {"Label2", 6953, 120, 2175, 495, "MS Sans Serif", 8.25, nullptr},
        {"Title", 1193, 960, 7095, 615, "Times New Roman", 18, nullptr},
        {"Label1", 3473, 1560, 2535, 615, "MS Sans Serif", 18, "Click on Timer:"},
        {"Command1_0", 473, 2088, 1455, 495, "MS Sans Serif", 18, "1 min"},
        {"Command1_1", 2153, 2088, 1455, 495, "MS Sans Serif", 18, "5 min"},
        {"Command1_2", 3833, 2088, 1455, 495, "MS Sans Serif", 18, "10 min"},
        {"Text1", 5513, 2088, 975, 525, "Times New Roman", 18, nullptr},
        {"Label4", 6588, 2088, 612, 492, "MS Sans Serif", 18, "Min"},
        {"Command1_3", 7433, 2088, 1575, 495, "MS Sans Serif", 18, "No Limit"},
        {"Label6", 3648, 2640, 2172, 492, "MS Sans Serif", 18, "Click on Unit:"},
        {"Skip", 3360, 5880, 1335, 495, "MS Sans Serif", 8.25, "Maintenance"},
        {"Command2", 4920, 5880, 1335, 495, "MS Sans Serif", 8.25, "Select New Module"},
        {"Exit", 7680, 5880, 1335, 495, "MS Sans Serif", 8.25, "Exit"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        QWidget* w = control(QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), twipsRect(p.left, p.top, p.width, p.height));
        EXPECT_EQ(w->font().families().value(0), QString::fromLatin1(p.family));
        if (p.points > 0) {
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), p.points);
        }
        // Only labels and push buttons can have a text in the table. Text1 is a line edit, so its
        // entry has to stay null or both casts would give a null pointer.
        if (p.text) {
            QString text =
                qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QPushButton*>(w)->text();
            EXPECT_EQ(text, QString::fromLatin1(p.text));
        }
    }
    // The rest of the logo's name: as large as its label lets it be, up to 36 points.
    auto* rest = control<QLabel>(QStringLiteral("Label5"));
    EXPECT_TRUE(rest->font().italic());
    EXPECT_LE(rest->font().pointSizeF(), 36);
    EXPECT_LE(QFontMetrics(rest->font()).horizontalAdvance(rest->text()), rest->width());
    EXPECT_TRUE(control(QStringLiteral("Label7"))->font().bold());
    EXPECT_TRUE(control(QStringLiteral("Label7"))->font().underline());
    EXPECT_TRUE(control<QLineEdit>(QStringLiteral("Text1"))->alignment() & Qt::AlignRight);
    EXPECT_TRUE(control<QLabel>(QStringLiteral("Title"))->alignment() & Qt::AlignHCenter);
    // Six columns and four rows, filled row by row. Button 13 is in column 13 % 6 = 1 and row 13 /
    // 6 = 2, so its corner is at 1920, 4440.
    const int lefts[6] = {480, 1920, 3360, 4800, 6240, 7680};
    const int tops[4] = {3240, 3840, 4440, 5040};
    for (int k = 0; k < 24; ++k) EXPECT_EQ(drill(k)->geometry(), twipsRect(lefts[k % 6], tops[k / 6], 1335, 495)) << k;
}

// Saves pictures of both windows for a person to look at; the test itself checks only that saving
// worked. Fourteen units fill two rows of buttons and two places of the third, so shown and hidden
// buttons both appear in the picture.
TEST_F(Form2Test, RendersForALook) {
    Lines names;
    for (int i = 1; i <= 14; ++i) names.push_back("Unit " + std::to_string(i));
    fill(names, " 5 ");
    form.show();
    QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
    EXPECT_TRUE(form.grab().save(QStringLiteral(VANTARO_RENDER_DIR "/Form2.png")));
    Form3& notice = screens.form3();
    notice.show();
    EXPECT_TRUE(notice.grab().save(QStringLiteral(VANTARO_RENDER_DIR "/Form3.png")));
}

// The notice is built on its own, without the practice screen. It has no push button, which fits
// its use above, where the unit start both shows it and takes it away.
TEST(Form3, IsTheLoadingNotice) {
    PlainWorld w;
    Form3 notice(w.m);
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Loading"));
    EXPECT_EQ(notice.size(), QSize(twips(5865), twips(975)));
    auto* message = notice.findChild<QLabel*>(QStringLiteral("Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Please Wait Unit Loading....."));
    EXPECT_EQ(message->geometry(), twipsRect(240, 240, 5535, 495));
    EXPECT_EQ(message->font().families().value(0), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(message->font().pointSizeF(), 13.5);
    EXPECT_TRUE(notice.findChildren<QPushButton*>().isEmpty());
}
