/*
 * Drives the fluency drill screen through its real controls and compares what it shows, keeps in
 * the shared state and writes to disk. A test picks a unit, starts the run, then presses the
 * buttons a learner would press. Time moves by calling the timer handler directly, so minutes of
 * drill pass at once. Message boxes, disk failures, the clock and the random source come from the
 * rig, which lets a test script an answer or a failure before the step that meets it. A run ends
 * at its time limit, by Stop or with an emptied deck, and the tests then look at the record and
 * the summary screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include "DrillTestRig.h"
#include "drill/RemovedFrames.h"
#include "drill/window/Fluency.h"
#include "platform/qt/Twips.h"
#include "screens/Form2.h"
#include "screens/Summary.h"

namespace {

// The enumerators serve as unit numbers: start() casts them straight to unitnum, so Commas is 0
// and Single is 7. Their order has to stay the order in which the rig lists its units, or a test
// would open another unit than the one it names.
enum Unit { Commas, Order, Locked, Long, Short, Empty, Broken, Single };

class FluencyTest : public ::testing::Test, protected DrillTestRig {
protected:
    // Bound once per test, after the rig base has been built. Two start() calls in one test
    // therefore work on the same form, which is what exposes state left over from an earlier run.
    Fluency& f = screens.fluency();

    // A limit of -1 means no time limit. The result is false when the run did not start, for
    // instance because the unit cannot be read or has no frame left.
    bool start(Unit unit, double limit = -1) {
        m.s.unitnum = static_cast<std::int16_t>(unit);
        m.s.timelimit = limit;
        return f.initalizefluency();
    }
    QPushButton* button(const char* name) { return control<QPushButton>(f, name); }
    // QPushButton::click() also works on a hidden button, so visibility is asserted first;
    // otherwise a test could press what the learner cannot see. A failed ASSERT leaves only this
    // helper, and the test goes on after it.
    void click(const char* name) {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisibleTo(&f)) << name << " is not shown";
        b->click();
    }
    // isVisibleTo asks whether the button would show if the form did, so the answer does not
    // depend on the window itself being open.
    bool shows(const char* name) { return button(name)->isVisibleTo(&f); }
    QString question() { return labelText(f, "QuestionBox"); }
    QString answer(int i) { return labelText(f, indexedName("AnswerBox", i)); }
    QPlainTextEdit* scratch() { return control<QPlainTextEdit>(f, "Scratch"); }
    // Calls the handler without waiting. While the test clock stands still, each call counts one
    // second, so ticks(60) brings elapsed to 60.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) f.Timer1_Timer();
    }
    // The list's file name is the module name followed by the unit name, here always in the module
    // Grammar. It must be written before start(), which reads it to leave out the removed frames.
    void writeRemovalList(const std::string& unit, const std::string& lines) {
        writeFile(dir / ("data/Grammar" + unit + ".skp"), lines);
    }
};

}  // namespace

TEST_F(FluencyTest, ControlsStandAtTheirPlaces) {
    EXPECT_EQ(f.windowTitle(), "Fluency");
    EXPECT_EQ(f.size(), QSize(twips(9345), twips(7515)));
    struct Place {
        const char* name;
        int left, top, width, height;
    };
    const Place places[] = {
        {"Unit", 2940, 0, 4575, 255},
        {"QuestionBox", 120, 240, 9135, 1455},
        {"Scratch", 120, 1800, 9135, 1695},
        {"AnswerBox_0", 120, 3600, 9135, 255},
        {"AnswerBox_13", 120, 3600 + 240 * 13, 9135, 255},
        {"Answer", 120, 7080, 855, 375},
        {"Right", 120, 7080, 855, 375},
        {"Wrong", 960, 7080, 855, 375},
        {"Previous", 1800, 7080, 855, 375},
        {"Skip", 2640, 7080, 855, 375},
        {"Stop", 3480, 7080, 855, 375},
    };
    for (const auto& p : places) {
        QWidget* w = control<QWidget>(f, p.name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), twipsRect(p.left, p.top, p.width, p.height)) << p.name;
    }
    for (int i = 0; i < 14; ++i) ASSERT_NE(control<QLabel>(f, indexedName("AnswerBox", i)), nullptr) << i;

    const char* captions[][2] = {{"Answer", "&Answer"},     {"Right", "&Right"}, {"Wrong", "&Wrong"},
                                 {"Previous", "&Previous"}, {"Skip", "R&emove"}, {"Stop", "&Stop"}};
    for (const auto& c : captions) EXPECT_EQ(button(c[0])->text(), c[1]);

    // This is the design text, still in place because no run has started. Starting a run replaces
    // the question and blanks the answer lines.
    const QString ruler = "012345678901234567890123456789012345678901234567890123456789012345678901234*";
    EXPECT_EQ(labelText(f, "QuestionBox"), ruler);
    EXPECT_EQ(labelText(f, "AnswerBox_0"), ruler);
    EXPECT_EQ(labelText(f, "AnswerBox_7"), "Label2");
    EXPECT_EQ(labelText(f, "Unit"), "Unit ____ Screen");

    QFont unitFont = control<QLabel>(f, "Unit")->font();
    EXPECT_TRUE(unitFont.families().contains("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(unitFont.pointSizeF(), 8.25);
    EXPECT_TRUE(unitFont.bold());
    for (const char* name : {"QuestionBox", "Scratch", "AnswerBox_0", "AnswerBox_13"}) {
        QFont font = control<QWidget>(f, name)->font();
        EXPECT_TRUE(font.families().contains("Courier New")) << name;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75) << name;
        EXPECT_TRUE(font.bold()) << name;
    }
    for (const char* name : {"QuestionBox", "AnswerBox_0", "AnswerBox_13"}) {
        QLabel* label = control<QLabel>(f, name);
        EXPECT_TRUE(label->autoFillBackground()) << name;
        // A label paints its background with the Window role, and only when autoFillBackground is
        // on. Giving that role the Base colour makes the label look like a text field.
        EXPECT_EQ(label->palette().color(QPalette::Window), label->palette().color(QPalette::Base)) << name;
    }
    EXPECT_EQ(control<QLabel>(f, "QuestionBox")->palette().color(QPalette::WindowText),
              control<QLabel>(f, "QuestionBox")->palette().color(QPalette::Text));
}

TEST_F(FluencyTest, TabOrderRunsRightWrongAnswerRemoveScratchPreviousStop) {
    QStringList chain;
    QWidget* w = button("Right");
    // The focus chain is a ring that also holds widgets Tab does not stop at, so those are
    // filtered out by focus policy. Hidden buttons are part of it too, which is why Right and
    // Answer both appear. The guard ends the walk if fewer than seven stops exist.
    for (int guard = 0; guard < 100 && chain.size() < 7; ++guard, w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) chain << w->objectName();
    EXPECT_EQ(chain, QStringList({"Right", "Wrong", "Answer", "Skip", "Scratch", "Previous", "Stop"}));
}

TEST_F(FluencyTest, TimerTicksEverySecondAndIsStoppedUntilARunStarts) {
    QTimer* timer = f.findChild<QTimer*>("Timer1");
    // The other tests reach the timer through f.timer(), so this first makes sure it is the same
    // object as the named child.
    ASSERT_EQ(timer, f.timer());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(timer->isActive());
    ASSERT_TRUE(start(Order));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
}

TEST_F(FluencyTest, FirstFrameShowsItsQuestionAndAnswerRevealsIt) {
    ASSERT_TRUE(start(Commas));
    EXPECT_EQ(random.seeds, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(labelText(f, "Unit"), "The Current Unit is: Commas");
    EXPECT_EQ(m.s.aimtext, "12.5");
    EXPECT_EQ(m.s.framesleft, 3);
    EXPECT_EQ(m.s.elapsed, 0);
    // This unit's order is random, so the test looks up which frame came first and uses its number
    // as the index into the expected texts, which stand in file order.
    const int frame = f.drill().order[0];
    const QString questions[] = {"Put the comma in: Yes I know.", "First line of two\nsecond line",
                                 "Join: He came. He saw."};
    EXPECT_EQ(question(), questions[frame]);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(answer(i), "") << i;
    EXPECT_TRUE(shows("Answer") && shows("Previous") && shows("Stop"));
    EXPECT_FALSE(shows("Right") || shows("Wrong") || shows("Skip"));
    // focusWidget() of the form gives the focus inside that window, whether or not the desktop has
    // made it active.
    EXPECT_EQ(f.focusWidget(), scratch());

    click("Answer");
    const QStringList answers[] = {
        {"Yes, I know."}, {"Answer one", "Answer two", "Answer three"}, {"He came, and he saw."}};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(answer(i), answers[frame].value(i)) << i;
    EXPECT_TRUE(shows("Right") && shows("Wrong") && shows("Skip") && shows("Previous") && shows("Stop"));
    EXPECT_FALSE(shows("Answer"));

    click("Right");
    EXPECT_EQ(m.s.numright, 1);
    EXPECT_EQ(question(), questions[f.drill().order[1]]);
    click("Answer");
    click("Wrong");
    EXPECT_EQ(m.s.numwrong, 1);
    EXPECT_EQ(question(), questions[f.drill().order[2]]);
}

// Four Rights on three frames go 0, 1, 2, then 0 again in a new pass, leaving Frame one on screen.
// The first Previous goes back to Frame zero; the second is at position 0 and must not reach back
// into the finished pass. The count of right answers runs on across passes.
TEST_F(FluencyTest, FileOrderUnitGoesRoundAndPreviousAfterTheEndStaysInTheNewPass) {
    ASSERT_TRUE(start(Order));
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        seen << question();
        click("Answer");
        click("Right");
    }
    EXPECT_EQ(seen, QStringList({"Frame zero", "Frame one", "Frame two", "Frame zero"}));
    EXPECT_EQ(question(), "Frame one");
    click("Previous");
    EXPECT_EQ(question(), "Frame zero");
    click("Previous");
    EXPECT_EQ(question(), "Frame zero") << "Previous at the first position shows the same frame";
    EXPECT_EQ(m.s.numright, 4);
}

TEST_F(FluencyTest, PreviousShowsTheFrameOneBackResetToItsQuestion) {
    ASSERT_TRUE(start(Order));
    click("Answer");
    click("Wrong");
    // Revealing the second answer first gives Previous something to undo: it has to bring back the
    // earlier frame and also return the buttons and answer lines to the question state.
    click("Answer");
    EXPECT_EQ(answer(0), "one answer");
    click("Previous");
    EXPECT_EQ(question(), "Frame zero");
    EXPECT_EQ(answer(0), "");
    EXPECT_TRUE(shows("Answer"));
    EXPECT_FALSE(shows("Right"));
    EXPECT_EQ(m.s.numright + m.s.numwrong, 1) << "Previous counts nothing";
}

TEST_F(FluencyTest, ScratchIsEmptiedForEveryFrame) {
    ASSERT_TRUE(start(Commas));
    // The text is written anew before each of the four moves, Right, Wrong, Previous and Remove.
    // Without that, the box would already be empty and the later checks could not fail.
    auto write = [&] { scratch()->setPlainText("my working"); };
    write();
    click("Answer");
    click("Right");
    EXPECT_EQ(scratch()->toPlainText(), "");
    write();
    click("Answer");
    click("Wrong");
    EXPECT_EQ(scratch()->toPlainText(), "");
    write();
    click("Previous");
    EXPECT_EQ(scratch()->toPlainText(), "");
    write();
    click("Answer");
    click("Skip");
    EXPECT_EQ(scratch()->toPlainText(), "");
}

TEST_F(FluencyTest, SixtySecondLimitEndsAtTheSixtiethTick) {
    ASSERT_TRUE(start(Order, 60));
    click("Answer");
    click("Right");
    ticks(59);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.timer()->isActive());
    EXPECT_EQ(record(), "");
    ticks(1);
    EXPECT_EQ(m.s.elapsed, 60);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.timer()->isActive());
    EXPECT_TRUE(screens.summary().isVisible());
    // After the unit name come 3 frames left and 1 right answer, and the last field is the time in
    // minutes: 60 seconds give 1.
    EXPECT_EQ(record(), "Ann-Fri-06-15-2007-14:03:22-Grammar-Order-3-1-0-0-1\r\n");
    EXPECT_EQ(labelText(screens.summary(), "totaltime"), "1");
}

// Elapsed time is in whole seconds, so a limit of 90.5 is not reached at 90 and ends the run at
// 91.
TEST_F(FluencyTest, FractionalLimitEndsAtTheFirstTickReachingIt) {
    ASSERT_TRUE(start(Order, 90.5));
    ticks(90);
    EXPECT_TRUE(f.isVisible());
    ticks(1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(m.s.elapsed, 91);
}

TEST_F(FluencyTest, WithoutLimitOnlyStopEndsTheRun) {
    ASSERT_TRUE(start(Order, -1));
    ticks(5000);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.timer()->isActive());
    click("Stop");
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.timer()->isActive());
    EXPECT_TRUE(screens.summary().isVisible());
    EXPECT_EQ(m.s.elapsed, 5000);
    // 5000 seconds are 83.33 minutes, rounded to two places in the record.
    EXPECT_NE(record().find("-Grammar-Order-3-0-0-0-83.33\r\n"), std::string::npos) << record();
}

TEST_F(FluencyTest, NoskipUnitNeverShowsRemove) {
    ASSERT_TRUE(start(Locked));
    // The mix of Previous and Wrong checks that a question reached from either direction keeps
    // Remove hidden, both before and after the answer is shown.
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(shows("Skip"));
        click("Answer");
        EXPECT_FALSE(shows("Skip")) << "after Answer, frame " << i;
        EXPECT_TRUE(shows("Right"));
        if (i % 3 == 2) click("Previous");
        else click("Wrong");
    }
    // The switch belongs to that unit alone.
    click("Stop");
    ASSERT_TRUE(start(Order));
    click("Answer");
    EXPECT_TRUE(shows("Skip"));
}

TEST_F(FluencyTest, RemoveWritesTheListAndTheFrameNeverComesBack) {
    ASSERT_TRUE(start(Order));
    click("Answer");
    click("Right");
    click("Answer");
    click("Skip");  // frame one
    // The list holds one frame number per line with a space on each side. Numbers count from 0 in
    // file order, and the same number indexes the removed flags of the drill.
    EXPECT_EQ(readFile(dir / "data/GrammarOrder.skp"), " 1 \r\n");
    EXPECT_EQ(f.drill().removedcount, 1);
    EXPECT_EQ(f.drill().removed[1], 1);
    EXPECT_EQ(m.s.numremoved, 1);
    EXPECT_EQ(m.s.framesleft, 2);
    QStringList seen;
    // Five of the eight rounds move forward through the two frames left, so the deck ends more
    // than once. The frame must stay out of each new order and not just of the pass in which it
    // was removed.
    for (int i = 0; i < 8; ++i) {
        seen << question();
        if (i % 3 == 1) {
            click("Previous");
            continue;
        }
        click("Answer");
        click("Right");
    }
    EXPECT_FALSE(seen.contains("Frame one")) << seen.join(", ").toStdString();
}

TEST_F(FluencyTest, RemovingTheLastFrameLeftEndsTheRunWithAMessage) {
    // Frame 0 is already out before the run, so two frames remain. The first Remove must pass
    // without a box, and only the second empties the deck.
    writeRemovalList("Order", " 0 \r\n");
    ASSERT_TRUE(start(Order));
    EXPECT_EQ(m.s.framesleft, 2);
    ticks(30);
    bool timerRanAtABox = false;
    // The hook runs at the moment a box appears, the only time at which the timer's state matters
    // here. With |= a single running timer stays recorded whatever later boxes find.
    boxes.onShow([&](const FakeBoxes::Shown&) { timerRanAtABox |= f.timer()->isActive(); });
    click("Answer");
    click("Skip");
    EXPECT_TRUE(boxes.shown().empty());
    click("Answer");
    click("Skip");
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"There are no frames remaining in this deck."});
    EXPECT_EQ(boxes.last().title, "Vantaro");
    EXPECT_EQ(boxes.last().buttons, BoxButtons::Ok);
    EXPECT_FALSE(timerRanAtABox);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(screens.summary().isVisible());
    EXPECT_EQ(readFile(dir / "data/GrammarOrder.skp"), " 0 \r\n 1 \r\n 2 \r\n");
    // 30 seconds are written as .5, without a leading zero, while the summary label shows the same
    // time as 0.5.
    EXPECT_EQ(record(), "Ann-Fri-06-15-2007-14:03:22-Grammar-Order-0-0-0-4-.5\r\n");
    EXPECT_EQ(labelText(screens.summary(), "numframes"), "0");
}

TEST_F(FluencyTest, EveryRowUsedIsEmptyAfterTheRunSoALaterUnitShowsNoOldLines) {
    ASSERT_TRUE(start(Long));
    click("Answer");
    EXPECT_EQ(answer(13), "long answer 13");
    ticks(3);
    click("Stop");
    const DrillState& d = f.drill();
    // The bound is inclusive, so the row whose index equals framecount is checked too, not only
    // the rows below it.
    for (int r = 0; r <= d.framecount; ++r) {
        const Frame& frame = d.frames[static_cast<std::size_t>(r)];
        EXPECT_TRUE(frame.question.empty() && frame.type.empty()) << "row " << r;
        for (const auto& line : frame.answers) EXPECT_TRUE(line.empty()) << "row " << r;
    }
    ASSERT_TRUE(start(Short));
    for (int shown = 0; shown < 2; ++shown) {
        click("Answer");
        EXPECT_FALSE(answer(0).isEmpty());
        for (int i = 1; i < 14; ++i) EXPECT_EQ(answer(i), "") << "line " << i << " of frame " << shown;
        click("Right");
    }
}

TEST_F(FluencyTest, AllFramesRemovedGivesTheMessageAndThePracticeScreen) {
    struct Case {
        Unit unit;
        std::string list;
    };
    // Entries may stand in any order or be separated by commas. The second list names frame 1
    // three times, and the test expects those three entries to count as all three frames. The
    // Empty unit has no frames, so it gives the same message without a list.
    const Case cases[] = {{Order, " 2 \r\n 0 \r\n 1 \r\n"}, {Order, "1,1,1\r\n"}, {Empty, ""}};
    for (const auto& c : cases) {
        boxes.clear();
        screens.form2().hide();
        if (!c.list.empty()) writeRemovalList("Order", c.list);
        bool timerRanAtABox = false;
        // The hook holds a reference to this turn's flag, so it is set again in each turn; an
        // older hook would refer to a variable that no longer exists.
        boxes.onShow([&](const FakeBoxes::Shown&) { timerRanAtABox |= f.timer()->isActive(); });
        // A count other than 0 is put in beforehand, so the later check shows that a refused start
        // resets it.
        m.s.numright = 4;
        EXPECT_FALSE(start(c.unit));
        ASSERT_EQ(boxes.texts(), std::vector<std::string>{"All the frames are removed from this deck."});
        EXPECT_EQ(boxes.last().buttons, BoxButtons::Ok);
        EXPECT_EQ(boxes.last().title, "Vantaro");
        EXPECT_FALSE(timerRanAtABox);
        EXPECT_FALSE(f.timer()->isActive());
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(screens.form2().isVisible());
        EXPECT_EQ(m.s.unitnum, -1);
        EXPECT_EQ(m.s.numright, 0);
        EXPECT_EQ(record(), "");
    }
}

TEST_F(FluencyTest, UnitThatBreaksItsFormatIsReportedAndTheRunDoesNotStart) {
    EXPECT_FALSE(start(Broken));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string& text = boxes.last().text;
    EXPECT_NE(text.find("Broken.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("line 3"), std::string::npos) << text;
    EXPECT_EQ(boxes.last().title, "Vantaro");
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.timer()->isActive());
    EXPECT_TRUE(screens.form2().isVisible());
    EXPECT_EQ(m.s.unitnum, -1);
    EXPECT_EQ(record(), "");
}

TEST_F(FluencyTest, UnreadableUnitFileNamesTheFile) {
    // The failure applies to reading a line of a file whose name contains Order.txt. Error number
    // 57 is the one the box words as "Device I/O error".
    disk.fail({DiskOp::ReadLine, "Order.txt", 0, 57, 1});
    EXPECT_FALSE(start(Order));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("Order.txt"), std::string::npos) << boxes.last().text;
    EXPECT_NE(boxes.last().text.find("Device I/O error"), std::string::npos) << boxes.last().text;
    EXPECT_TRUE(screens.form2().isVisible());
}

TEST_F(FluencyTest, TimerIsStoppedWheneverABoxShows) {
    int boxesSeen = 0;
    bool timerRanAtABox = false;
    boxes.onShow([&](const FakeBoxes::Shown&) {
        ++boxesSeen;
        timerRanAtABox |= f.timer()->isActive();
    });
    ASSERT_TRUE(start(Order, 20));
    // The append of a removal asks for the disk.
    disk.fail({DiskOp::Open, ".skp", 0, 71, 1});
    // Answers are queued before the click, because the box appears and is answered inside it. Ok
    // makes the program try again, and the scripted failure is then used up.
    boxes.answer(BoxAnswer::Ok);
    click("Answer");
    click("Skip");
    // One entry only: the failed first attempt must leave nothing behind that the second would
    // double.
    EXPECT_EQ(readFile(dir / "data/GrammarOrder.skp"), " 0 \r\n");
    EXPECT_TRUE(f.timer()->isActive()) << "the timer goes on after the box";
    // The removal list read again at the end of the deck asks for the disk.
    disk.fail({DiskOp::FileExists, ".skp", 0, 71, 1});
    boxes.answer(BoxAnswer::Ok);
    click("Answer");
    click("Right");
    click("Answer");
    click("Right");
    // Frame zero was removed, so the new pass after frames one and two begins with Frame one.
    EXPECT_EQ(question(), "Frame one");
    EXPECT_TRUE(f.timer()->isActive());
    // The record asks for the disk when the limit is reached.
    disk.fail({DiskOp::Open, "record", 0, 71, 2});
    // Four Cancels are needed before the program gives up on the record. With the one box for the
    // removal and the one for reading the list, that makes the six counted below.
    boxes.answer(BoxAnswer::Cancel);
    boxes.answer(BoxAnswer::Cancel);
    boxes.answer(BoxAnswer::Cancel);
    boxes.answer(BoxAnswer::Cancel);
    ticks(20);
    EXPECT_EQ(boxesSeen, 6);
    EXPECT_FALSE(timerRanAtABox);
    EXPECT_TRUE(boxes.scriptUsedUp());
    EXPECT_TRUE(screens.summary().isVisible()) << "the summary comes after the boxes";
    EXPECT_EQ(record(), "");
}

TEST_F(FluencyTest, DiskMissingAtTheRecordWithCancelStillReachesTheSummary) {
    ASSERT_TRUE(start(Commas));
    ticks(30);
    // std::nullopt limits the failure to no single operation, so whatever the program tries on a
    // file named "record" fails, and neither record.txt nor record.enc may appear.
    disk.fail({std::nullopt, "record", 0, 71, -1});
    for (int i = 0; i < 4; ++i) boxes.answer(BoxAnswer::Cancel);
    click("Stop");
    EXPECT_EQ(boxes.shown().size(), 4u);
    EXPECT_FALSE(pathExists(recordPath()));
    EXPECT_FALSE(pathExists(dir / "data/record.enc"));
    EXPECT_TRUE(screens.summary().isVisible());
    EXPECT_EQ(labelText(screens.summary(), "totaltime"), "0.5");
}

// With elapsed still 0 there is nothing to record, and the run goes straight to the summary.
TEST_F(FluencyTest, StopBeforeTheFirstSecondWritesNoRecord) {
    ASSERT_TRUE(start(Commas));
    click("Stop");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(pathExists(recordPath()));
    EXPECT_TRUE(screens.summary().isVisible());
}

TEST(FluencyDeathTest, ClosingTheWindowEndsTheProgramWithoutARecord) {
    EndingRig rig;
    Fluency& f = rig.screens.fluency();
    ASSERT_TRUE(f.initalizefluency());
    // Ten seconds have to pass first: a run stopped at 0 seconds writes no record anyway, and the
    // check after closing would prove nothing.
    for (int i = 0; i < 10; ++i) f.Timer1_Timer();
    // EXPECT_EXIT runs close() in a separate process. The run in this process stays open, yet a
    // record written by the other one would still be seen on the shared disk.
    EXPECT_EXIT(f.close(), ::testing::ExitedWithCode(0), "the program ends here");
    EXPECT_FALSE(pathExists(rig.recordPath()));
    // The same run ended by Stop does write its record, so the check above can fail.
    f.findChild<QPushButton*>("Stop")->click();
    EXPECT_TRUE(pathExists(rig.recordPath()));
}

TEST_F(FluencyTest, RendersTheQuestionAndTheAnswerState) {
    QDir().mkpath(VANTARO_RENDER_DIR);
    EXPECT_TRUE(f.grab().save(VANTARO_RENDER_DIR "/fluency-design.png"));
    ASSERT_TRUE(start(Commas));
    // The order is random, so the test answers its way to frame 1, whose two-line question and
    // three-line answer fill the picture best. Each pass contains that frame, so the loop ends.
    while (f.drill().order[static_cast<std::size_t>(f.drill().pos)] != 1) {
        click("Answer");
        click("Right");
    }
    scratch()->setPlainText("He came, he saw,");
    EXPECT_TRUE(f.grab().save(VANTARO_RENDER_DIR "/fluency-question.png"));
    click("Answer");
    EXPECT_TRUE(f.grab().save(VANTARO_RENDER_DIR "/fluency-answer.png"));
}

TEST_F(FluencyTest, OneFrameUnitShowsItAgainAndReadsTheListAtEveryEndOfTheDeck) {
    ASSERT_TRUE(start(Single));
    // Taken after the start, so the start's own look at the list is not counted. With a single
    // frame, each Right or Wrong ends the deck, and three rounds give exactly three more looks.
    const int readsAtStart = disk.count(DiskOp::FileExists);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(question(), "Only frame");
        click("Answer");
        click(i % 2 ? "Wrong" : "Right");
    }
    EXPECT_EQ(question(), "Only frame");
    EXPECT_EQ(disk.count(DiskOp::FileExists), readsAtStart + 3);
    EXPECT_TRUE(f.timer()->isActive());
    EXPECT_EQ(random.seeds, 1) << "seeded once per run, not at each fresh order";
    click("Stop");
    ASSERT_TRUE(start(Single));
    EXPECT_EQ(random.seeds, 2);
}

TEST_F(FluencyTest, FrameTypeInstructionStandsInFrontOfTheQuestion) {
    ASSERT_TRUE(start(Order));
    EXPECT_EQ(question(), "Frame zero") << "the reader leaves every type empty";
    // The types are set after start(), which loads the frames, and before the frames are shown,
    // since the instruction is added when a frame is displayed. "rev" puts its words directly
    // before the question with no space, while "blanki" adds nothing.
    f.drill().frames[1].type = "rev";
    f.drill().frames[2].type = "blanki";
    click("Answer");
    click("Right");
    EXPECT_EQ(question(), "Revise for concision:Frame one");
    click("Answer");
    click("Right");
    EXPECT_EQ(question(), "Frame two");
}

// A learner types "ab", Tab, "cd" into the scratch box: Tab goes on to the next control in the
// tab order and types nothing, and Shift+Tab comes back.
TEST_F(FluencyTest, TabInTheScratchBoxMovesOnAndTypesNoTab) {
    ASSERT_TRUE(start(Order));
    // QApplication::focusWidget() is null until a window of the program is active, so the test has
    // to wait for that before sending keys.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto focus = [] { return QApplication::focusWidget(); };
    auto name = [&focus] { return focus() ? focus()->objectName().toStdString() : std::string("<nothing>"); };
    auto scratchText = [this] { return scratch()->toPlainText().toStdString(); };
    // The focus is looked up again for each key, so the letters go wherever the last Tab led. That
    // is how "cd" lands on the Previous button instead of in the scratch box.
    auto type = [&focus](const char* keys) {
        for (const char* k = keys; *k; ++k) QTest::keyClick(focus(), *k);
    };
    ASSERT_EQ(focus(), scratch());

    type("ab");
    QTest::keyClick(focus(), Qt::Key_Tab);
    type("cd");
    EXPECT_EQ(scratchText(), "ab");
    EXPECT_EQ(name(), "Previous");
    QTest::keyClick(focus(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(name(), "Scratch");
    type("ef");
    EXPECT_EQ(scratchText(), "abef");

    // With the answer shown, Tab goes round every control on the screen in the tab order.
    click("Answer");
    std::vector<std::string> round;
    // Six controls can be reached now, since Answer is hidden, so six Tabs come back to the start.
    // The focus was still in the scratch box, because click() does not move it.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        round.push_back(name());
    }
    EXPECT_EQ(round, (std::vector<std::string>{"Previous", "Stop", "Right", "Wrong", "Skip", "Scratch"}));
    EXPECT_EQ(scratchText(), "abef");
}

// Timer1 is set by the steady clock: fired 2.5 s late, it counts the three seconds that have
// passed and waits only for the rest of the fourth.
TEST_F(FluencyTest, Timer1FollowsTheSteadyClock) {
    ASSERT_TRUE(start(Order));
    EXPECT_EQ(f.timer()->interval(), 1000);
    clock.steady = std::chrono::milliseconds(3500);
    // A start with 0 makes the timer due at once. It also sets the interval to 0, so the 500 found
    // below must come from the handler: 4000 - 3500 ms.
    f.timer()->start(0);
    // The wait lets the event loop deliver the timeout and gives up after about two seconds, so a
    // timer that never fires fails the test rather than hanging it.
    for (int waited = 0; waited < 2000 && m.s.elapsed == 0; waited += 5) QTest::qWait(5);
    EXPECT_EQ(m.s.elapsed, 3);
    EXPECT_TRUE(f.timer()->isActive());
    EXPECT_EQ(f.timer()->interval(), 500);
    click("Stop");
    EXPECT_FALSE(f.timer()->isActive());
    EXPECT_EQ(f.timer()->interval(), 1000) << "a stopped timer waits with its whole second";
}
