#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>

#include "DrillTestRig.h"
#include "drill/window/Fluency.h"
#include "platform/qt/Twips.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Summary.h"

namespace {

class SummaryTest : public ::testing::Test, protected DrillTestRig {
protected:
    SummaryTest() {
        m.s.unitnames[0] = "Commas";
        m.s.aimtext = "30";
    }
    Summary& summary() { return screens.summary(); }
    QString text(const char* name) { return labelText(summary(), name); }
    QPushButton* button(const char* name) { return control<QPushButton>(summary(), name); }
    // Sets the results of a run and refreshes the screen from them. The unit goes back to 0 on
    // each call, so a test that wants another unit sets unitnum afterwards and refreshes again.
    void ran(int seconds, int right, int wrong, int left = 4) {
        m.s.unitnum = 0;
        m.s.elapsed = seconds;
        m.s.numright = right;
        m.s.numwrong = wrong;
        m.s.framesleft = static_cast<std::int16_t>(left);
        summary().screenrefresh();
    }
};

}  // namespace

TEST_F(SummaryTest, ControlsStandAtTheirPlacesWithTheirTexts) {
    EXPECT_EQ(summary().windowTitle(), "Summary");
    // Places and sizes are in twips, 1440 to the inch; at 96 dots per inch this window would be
    // 632 by 472 pixels.
    EXPECT_EQ(summary().size(), QSize(twips(9480), twips(7080)));
    struct Place {
        const char* name;
        const char* text;  // nullptr: set by the refresh
        int left, top, width, height;
    };
    const Place places[] = {
        {"UnitCaption", nullptr, 2161, 840, 5412, 492},
        {"Label6", "Aim", 2880, 2160, 2295, 255},
        {"aim", nullptr, 5820, 2160, 1215, 255},
        {"Label2", "Number of Frames Remaining", 2820, 2640, 2295, 255},
        {"numframes", nullptr, 5820, 2640, 1215, 255},
        {"Label10", "Number Right Per Minute", 2820, 3120, 2055, 255},
        {"minright", nullptr, 5820, 3120, 1215, 255},
        {"Label9", "Number Wrong Per Minute", 2820, 3600, 2055, 255},
        {"minwrong", nullptr, 5820, 3600, 1215, 255},
        {"Label15", "Total Time In Minutes", 2820, 4080, 2055, 255},
        {"totaltime", nullptr, 5820, 4080, 1215, 255},
        {"Label4", "Remember to graph your results!", 2100, 4680, 5295, 495},
        {"Command1", "Exit", 1073, 5760, 1935, 735},
        {"Drill", nullptr, 3233, 5760, 3015, 735},
        {"Command2", "Select New Module", 6473, 5760, 1935, 735},
        {"Label7", "TM", 5880, 0, 372, 252},
        {"Label1", nullptr, 4200, -120, 1335, 735},
        {"Label5", nullptr, 4680, 0, 1452, 732},
    };
    for (const auto& p : places) {
        QWidget* w = control<QWidget>(summary(), p.name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), twipsRect(p.left, p.top, p.width, p.height)) << p.name;
        // Texts that depend on the run or are checked further down have only their place checked
        // here.
        if (!p.text) continue;
        if (auto* b = qobject_cast<QPushButton*>(w)) EXPECT_EQ(b->text(), p.text);
        else EXPECT_EQ(labelText(summary(), p.name), p.text);
    }
    for (const char* name : {"aim", "numframes", "minright", "minwrong", "totaltime"})
        EXPECT_TRUE(control<QLabel>(summary(), name)->alignment() & Qt::AlignRight) << name;
    EXPECT_TRUE(control<QLabel>(summary(), "UnitCaption")->alignment() & Qt::AlignHCenter);
    // The name is split over two labels, each with its own font, so only the joined text reads
    // whole.
    EXPECT_EQ(text("Label1") + text("Label5"), "Vantaro");

    struct Font {
        const char* name;
        const char* family;
        double points;
        bool bold, italic, underline;
    };
    const Font fonts[] = {
        {"UnitCaption", "MS Sans Serif", 12, true, false, false},
        {"Label4", "MS Sans Serif", 18, false, false, false},
        {"Label7", "MS Sans Serif", 8.25, true, false, true},
        {"Label1", "Times New Roman", 48, false, false, false},
        {"Label5", "Times New Roman", 0, false, true, false},  // as large as its label allows
    };
    for (const auto& font : fonts) {
        QFont got = control<QLabel>(summary(), font.name)->font();
        EXPECT_TRUE(got.families().contains(font.family)) << font.name;
        // Zero points in the table means no fixed size: the font is fitted to its label, and only
        // an upper bound is checked.
        if (font.points > 0) EXPECT_DOUBLE_EQ(got.pointSizeF(), font.points) << font.name;
        else EXPECT_LE(got.pointSizeF(), 36) << font.name;
        EXPECT_EQ(got.bold(), font.bold) << font.name;
        EXPECT_EQ(got.italic(), font.italic) << font.name;
        EXPECT_EQ(got.underline(), font.underline) << font.name;
    }
    // The name ends before the trademark mark beside it at the same height.
    QLabel* rest = control<QLabel>(summary(), "Label5");
    QLabel* mark = control<QLabel>(summary(), "Label7");
    // The places alone cannot show this: Label5 reaches to 4680 + 1452 = 6132 twips, past the
    // mark's left edge at 5880. The text itself must fit in the 1200 twips between the two left
    // edges.
    EXPECT_LE(rest->x() + QFontMetrics(rest->font()).horizontalAdvance(rest->text()), mark->x());
}

TEST_F(SummaryTest, FirstLoadRefreshesUnseenWithTheFirstUnit) {
    // Cleared before this test first asks for the window. Nothing here calls screenrefresh(), so
    // the texts below come from loading it.
    m.s.aimtext.clear();
    EXPECT_FALSE(summary().isVisible());
    EXPECT_EQ(text("UnitCaption"), "Commas Unit");
    EXPECT_EQ(button("Drill")->text(), "Select New Grammar Unit");
    EXPECT_EQ(text("totaltime"), "0");
    EXPECT_EQ(text("aim"), "0");
    EXPECT_EQ(text("numframes"), "0");
    EXPECT_EQ(text("minright"), "");
    EXPECT_EQ(text("minwrong"), "");
}

TEST_F(SummaryTest, RatesAndTimeInTheLocalesNumberForm) {
    struct Case {
        char sign;
        int seconds, right, wrong;
        const char *totaltime, *minright, *minwrong;
    };
    // Rates are counts divided by minutes, to two places at most and without trailing zeros: 90 s
    // is 1.5 minutes, and 5 right gives 3.33. The division uses the unrounded time: 2 right in 61
    // s is 1.97, while dividing by the shown 1.02 would give 1.96. In 480 s, 1 and 3 give 0.125
    // and 0.375, the two ties.
    const Case cases[] = {
        {'.', 90, 5, 1, "1.5", "3.33", "0.67"},
        {',', 90, 5, 1, "1,5", "3,33", "0,67"},
        {'.', 20, 0, 0, "0.33", "0", "0"},
        {'.', 480, 1, 3, "8", "0.12", "0.38"},  // halves go to the even neighbour
        {'.', 61, 2, 0, "1.02", "1.97", "0"},
        {'.', 600, 30, 15, "10", "3", "1.5"},
    };
    for (const auto& c : cases) {
        // The sign must be set before ran(), whose refresh writes the numbers.
        locale.sign = c.sign;
        ran(c.seconds, c.right, c.wrong);
        EXPECT_EQ(text("totaltime"), c.totaltime) << c.seconds << " s";
        EXPECT_EQ(text("minright"), c.minright) << c.seconds << " s";
        EXPECT_EQ(text("minwrong"), c.minwrong) << c.seconds << " s";
        EXPECT_EQ(text("numframes"), "4");
    }
}

TEST_F(SummaryTest, NoSecondCountedShowsZeroTimeAndLeavesTheRatesAlone) {
    ran(90, 5, 1);
    // With no time there is nothing to divide by, so the rates of the 90 s run stay and the 7 and
    // 7 never show. The frame count is still renewed.
    ran(0, 7, 7, 2);
    EXPECT_EQ(text("totaltime"), "0");
    EXPECT_EQ(text("minright"), "3.33");
    EXPECT_EQ(text("minwrong"), "0.67");
    EXPECT_EQ(text("numframes"), "2");
}

TEST_F(SummaryTest, AimInTheLocalesForm) {
    struct Case {
        char sign;
        const char* aimtext;
        const char* shown;
    };
    // The aim is typed text, given here with the same decimal sign it is to be shown with. An
    // empty aim shows as 0.
    const Case cases[] = {{'.', "12.5", "12.5"}, {',', "12,5", "12,5"}, {'.', "0", "0"},
                          {'.', "30", "30"},     {',', "0,25", "0,25"}, {'.', "", "0"}};
    for (const auto& c : cases) {
        locale.sign = c.sign;
        m.s.aimtext = c.aimtext;
        ran(60, 1, 1);
        EXPECT_EQ(text("aim"), c.shown) << '"' << c.aimtext << '"';
    }
}

TEST_F(SummaryTest, DrillButtonNamesTheModuleAndTheCaptionTheUnit) {
    m.s.modulecaption = "Punctuation";
    m.s.unitnames[3] = "Semicolons";
    ran(60, 1, 1);
    // Set after ran(), which has just put the unit back to 0; the second refresh brings the new
    // name to the caption.
    m.s.unitnum = 3;
    summary().screenrefresh();
    EXPECT_EQ(button("Drill")->text(), "Select New Punctuation Unit");
    EXPECT_EQ(text("UnitCaption"), "Semicolons Unit");
}

TEST_F(SummaryTest, SelectNewUnitResetsTheCountsAndShowsThePracticeScreen) {
    ran(90, 5, 1);
    summary().show();
    // Made nonzero so that the reset can be seen: before the click the four counters checked below
    // add up to 5 + 1 + 2 + 90 = 98.
    m.s.numremoved = 2;
    m.s.timelimit = 300;
    button("Drill")->click();
    EXPECT_EQ(m.s.unitnum, -1);
    EXPECT_EQ(m.s.numright + m.s.numwrong + m.s.numremoved + m.s.elapsed, 0);
    // The frames left and the time limit are not among the counts reset.
    EXPECT_EQ(m.s.framesleft, 4);
    EXPECT_EQ(m.s.timelimit, 300);
    EXPECT_TRUE(screens.form2().isVisible());
    EXPECT_FALSE(summary().isVisible());
}

TEST_F(SummaryTest, SelectNewModuleShowsTheModuleScreenAndClosesFiles) {
    ran(90, 5, 1);
    summary().show();
    // Left open on purpose: the write after the click must throw, which shows that the handle
    // really went and not only that CloseAll was called.
    int file = disk.open(dir / "data/left-open.txt", OpenMode::Output);
    button("Command2")->click();
    EXPECT_EQ(disk.count(DiskOp::CloseAll), 1);
    EXPECT_THROW(disk.writeLine(file, "x"), ProgramError) << "the file was closed";
    EXPECT_TRUE(screens.form1().isVisible());
    EXPECT_FALSE(summary().isVisible());
    EXPECT_EQ(m.s.unitnum, 0) << "counters and unit are left as they are";
    EXPECT_EQ(m.s.numright, 5);
}

TEST_F(SummaryTest, SelectNewModuleGoesOnPastAFailingStep) {
    ran(90, 5, 1);
    summary().show();
    // The failed close must neither keep the module screen from showing nor put up a box.
    disk.fail({DiskOp::CloseAll, "", 0, 71, 1});
    button("Command2")->click();
    EXPECT_TRUE(screens.form1().isVisible());
    EXPECT_FALSE(summary().isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

// The end must not unwind through the window system, so it is watched from outside the process.
TEST(SummaryDeathTest, ExitAndTheCloseBoxEndTheProgramAtOnce) {
    // Each EXPECT_EXIT runs its statement in a child process and matches the text against the
    // child's error output. The window here stays open through both, so the second can close it
    // and the last line has to hide it.
    EndingRig rig;
    Summary& summary = rig.screens.summary();
    summary.show();
    EXPECT_EXIT(summary.findChild<QPushButton*>("Command1")->click(), ::testing::ExitedWithCode(0),
                "the program ends here");
    EXPECT_EXIT(summary.close(), ::testing::ExitedWithCode(0), "the program ends here");
    summary.hide();
}

TEST_F(SummaryTest, Renders) {
    m.s.aimtext = "12.5";
    ran(90, 5, 1, 12);
    // Saving an image does not create its folder. The picture is not compared with anything; the
    // test fails only if it cannot be saved.
    QDir().mkpath(VANTARO_RENDER_DIR);
    EXPECT_TRUE(summary().grab().save(VANTARO_RENDER_DIR "/summary.png"));
}

namespace {

// A run through the real drill window: the presses of the script by the buttons' names.
void press(Screens& screens, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        QPushButton* b = control<QPushButton>(screens.fluency(), name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        b->click();
    }
}

}  // namespace

TEST_F(SummaryTest, DrillErrorsStandsBelowTheButtonsOnlyAfterAFrameMarkedWrong) {
    QPushButton* errors = button("DrillErrors");
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->text(), "&Drill Errors");
    EXPECT_EQ(errors->geometry(), twipsRect(3773, 6600, 1935, 375));
    EXPECT_TRUE(summary().rect().contains(errors->geometry())) << "inside the window";
    for (QWidget* other : summary().findChildren<QWidget*>()) {
        if (other != errors && other->objectName() != "PracticeNote" && other->isVisibleTo(&summary())) {
            EXPECT_FALSE(other->geometry().intersects(errors->geometry())) << other->objectName().toStdString();
        }
    }
    QLabel* note = control<QLabel>(summary(), "PracticeNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->geometry(), twipsRect(2161, 1500, 5412, 255));
    for (QWidget* other : summary().findChildren<QWidget*>()) {
        if (other != note && other != errors && other->isVisibleTo(&summary())) {
            EXPECT_FALSE(other->geometry().intersects(note->geometry())) << other->objectName().toStdString();
        }
    }
    EXPECT_FALSE(errors->isVisibleTo(&summary())) << "no run yet";
    EXPECT_FALSE(note->isVisibleTo(&summary()));

    // A timing with every frame right: no button.
    m.s.unitnum = 1;  // Order, in file order
    ASSERT_TRUE(screens.fluency().initalizefluency());
    press(screens, {"Answer", "Right", "Stop"});
    ASSERT_TRUE(summary().isVisible());
    EXPECT_FALSE(errors->isVisible());

    // Frames 1 and 3 wrong: the button, and a click on it starts their practice.
    ASSERT_TRUE(screens.fluency().initalizefluency());
    press(screens, {"Answer", "Wrong", "Answer", "Right", "Answer", "Wrong", "Stop"});
    ASSERT_TRUE(errors->isVisible());
    EXPECT_FALSE(note->isVisible());
    const std::string record = this->record();
    errors->click();
    EXPECT_FALSE(summary().isVisible());
    ASSERT_TRUE(screens.fluency().isVisible());
    EXPECT_EQ(labelText(screens.fluency(), "QuestionBox"), "Frame zero");
    press(screens, {"Answer", "Right", "Answer", "Wrong"});
    EXPECT_EQ(labelText(screens.fluency(), "QuestionBox"), "Frame zero") << "frame 2 is no part of it";
    press(screens, {"Stop"});
    ASSERT_TRUE(summary().isVisible());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Error practice: no timing recorded");
    EXPECT_TRUE(errors->isVisible()) << "frame 3 is still wrong";
    EXPECT_EQ(this->record(), record);

    // Its practice again: frame 3 alone; right now, and no button after it.
    errors->click();
    EXPECT_EQ(labelText(screens.fluency(), "QuestionBox"), "Frame two");
    press(screens, {"Answer", "Right", "Stop"});
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(errors->isVisible());
    // The next timing's summary is a timing's again.
    ASSERT_TRUE(screens.fluency().initalizefluency());
    press(screens, {"Answer", "Wrong", "Stop"});
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(errors->isVisible());
}
