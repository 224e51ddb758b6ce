// Every screen by keyboard alone and for a screen reader: the order of Tab, the arrows on the
// module and unit buttons, Return and Space, the focus that shows, the names and roles of the
// controls, the summary's figures as label and value, and the drill's question and answer
// announced as they appear.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <vector>

#include "DrillTestRig.h"
#include "drill/window/Fluency.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Maintenance.h"
#include "screens/Summary.h"

namespace {

class KeyboardAccess : public ::testing::Test, protected DrillTestRig {
protected:
    void SetUp() override {
        makeFolder(dir / "modules");
        writeFile(dir / "modules/modules.txt",
                  "One\r\nTwo\r\nThree\r\nFour\r\nFive\r\nSix\r\nSeven\r\nEight\r\nNine\r\nTen\r\n\r\n");
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }

    Form1& form1() {
        m.s.contentfolder = dir / "modules";
        Form1& form = screens.form1();
        form.Init();
        m.s.contentfolder = VANTARO_FIXTURES "/drill/content";
        return form;
    }
    Form2& form2() {
        Form2& form = screens.form2();
        form.Init();
        return form;
    }

    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
    }
    static QString focused() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<nothing>");
    }
    // What Tab visits from the control that has the focus, once round the window.
    static QStringList tabRound(QWidget& window) {
        QStringList seen{focused()};
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
            if (focused() == seen.front()) break;
            seen << focused();
        }
        return seen;
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }
    static void focusOn(QWidget& window, const char* name) {
        QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focused(), name);
    }
    // Every control Tab reaches has a name and a role a screen reader can say.
    static void expectNamed(QWidget& window) {
        int controls = 0;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&window) || w->parentWidget() != &window)
                continue;
            ++controls;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(face, nullptr) << w->objectName().toStdString();
            EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty()) << w->objectName().toStdString();
            const QAccessible::Role role = face->role();
            EXPECT_TRUE(role == QAccessible::Button || role == QAccessible::CheckBox ||
                        role == QAccessible::EditableText || role == QAccessible::List)
                << w->objectName().toStdString() << " has the role " << role;
        }
        EXPECT_GT(controls, 0) << window.objectName().toStdString();
    }
    static QString nameOf(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }
};

QStringList names(const char* set, std::initializer_list<int> indexes) {
    QStringList out;
    for (int i : indexes) out << indexedName(set, i);
    return out;
}

}  // namespace

TEST_F(KeyboardAccess, TabGoesRoundTheModuleScreenInTheButtonsPlaces) {
    Form1& form = form1();
    activate(form);
    // Eleven modules: the ninth's button stands right of the tenth's, and Tab follows the places.
    EXPECT_EQ(tabRound(form), names("Command1", {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10}) << "Exit");
    expectNamed(form);
}

TEST_F(KeyboardAccess, TabGoesRoundThePracticeScreenFromTopLeftToBottomRight) {
    Form2& form = form2();
    activate(form);
    EXPECT_EQ(tabRound(form), names("Command1", {0, 1, 2}) << "Text1" << indexedName("Command1", 3)
                                                           << names("Drill", {0, 1, 2, 3, 4, 5, 6, 7}) << "Skip"
                                                           << "Command2"
                                                           << "Exit");
    expectNamed(form);
    EXPECT_EQ(nameOf(form.findChild<QLineEdit*>("Text1")), "Time limit in minutes");
}

TEST_F(KeyboardAccess, TabGoesRoundTheSummaryAndTheMaintenanceScreen) {
    Summary& summary = screens.summary();
    activate(summary);
    // The keys start on Select New Unit: a Return out of habit does not end the program.
    EXPECT_EQ(tabRound(summary), QStringList({"Drill", "Command2", "Command1"}));
    expectNamed(summary);

    writeFile(dir / "data/GrammarCommas.skp", " 1 \r\n");
    Maintenance& maintenance = screens.maintenance();
    maintenance.refreshList();
    activate(maintenance);
    EXPECT_EQ(tabRound(maintenance), QStringList({"File1", "Command1", "Command2"}));
    expectNamed(maintenance);
}

TEST_F(KeyboardAccess, TabGoesRoundTheDrillScreenInItsOwnOrder) {
    m.s.unitnum = 0;
    ASSERT_TRUE(screens.fluency().initalizefluency());
    Fluency& f = screens.fluency();
    activate(f);
    EXPECT_EQ(tabRound(f), QStringList({"Scratch", "Previous", "Stop", "Answer"}));
    control<QPushButton>(f, "Answer")->click();
    EXPECT_EQ(tabRound(f), QStringList({"Scratch", "Previous", "Stop", "Right", "Wrong", "Skip"}));
    expectNamed(f);
}

TEST_F(KeyboardAccess, ArrowsWalkTheModuleButtonsAsTheyStand) {
    Form1& form = form1();
    activate(form);
    struct Step {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    const Step steps[] = {
        {"Command1_0", Qt::Key_Right, "Command1_1"},   {"Command1_0", Qt::Key_Down, "Command1_6"},
        {"Command1_0", Qt::Key_Left, "Command1_0"},    {"Command1_0", Qt::Key_Up, "Command1_0"},
        {"Command1_5", Qt::Key_Right, "Command1_6"},   {"Command1_7", Qt::Key_Right, "Command1_9"},
        {"Command1_9", Qt::Key_Right, "Command1_8"},   {"Command1_2", Qt::Key_Down, "Command1_9"},
        {"Command1_3", Qt::Key_Down, "Command1_8"},    {"Command1_8", Qt::Key_Up, "Command1_3"},
        {"Command1_10", Qt::Key_Right, "Command1_10"},  // the last shown button
        {"Command1_10", Qt::Key_Down, "Command1_10"},   // no row below holds a shown button
        {"Command1_5", Qt::Key_Down, "Command1_10"},    // the nearest of the row below
    };
    for (const Step& s : steps) {
        focusOn(form, s.from);
        key(s.key);
        EXPECT_EQ(focused(), s.to) << s.from << " key " << s.key;
    }
}

TEST_F(KeyboardAccess, ArrowsWalkTheUnitButtonsAndTheLimitButtons) {
    Form2& form = form2();
    activate(form);
    struct Step {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    const Step steps[] = {
        {"Drill_0", Qt::Key_Down, "Drill_6"},        {"Drill_5", Qt::Key_Down, "Drill_7"},
        {"Drill_5", Qt::Key_Right, "Drill_6"},       {"Drill_6", Qt::Key_Left, "Drill_5"},
        {"Drill_7", Qt::Key_Right, "Drill_7"},       {"Drill_7", Qt::Key_Up, "Drill_1"},
        {"Command1_0", Qt::Key_Right, "Command1_1"}, {"Command1_2", Qt::Key_Right, "Command1_3"},
        {"Command1_3", Qt::Key_Left, "Command1_2"},
    };
    for (const Step& s : steps) {
        focusOn(form, s.from);
        key(s.key);
        EXPECT_EQ(focused(), s.to) << s.from << " key " << s.key;
    }
}

TEST_F(KeyboardAccess, ReturnEnterAndSpacePressTheFocusedButton) {
    Form2& form = form2();
    activate(form);
    const struct {
        const char* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double seconds;
    } presses[] = {
        {"Command1_1", Qt::Key_Return, Qt::NoModifier, 300},
        {"Command1_0", Qt::Key_Enter, Qt::KeypadModifier, 60},
        {"Command1_2", Qt::Key_Space, Qt::NoModifier, 600},
        {"Command1_3", Qt::Key_Return, Qt::NoModifier, -1},
    };
    for (const auto& p : presses) {
        focusOn(form, p.button);
        key(p.key, p.modifiers);
        // A press by key shows the button down a moment before it clicks.
        for (int i = 0; i < 50 && m.s.timelimit != p.seconds; ++i) QTest::qWait(20);
        EXPECT_EQ(m.s.timelimit, p.seconds) << p.button << " key " << p.key;
    }
    // Return with a modifier is no press.
    m.s.timelimit = 42;
    focusOn(form, "Command1_1");
    key(Qt::Key_Return, Qt::ControlModifier);
    QTest::qWait(300);
    EXPECT_EQ(m.s.timelimit, 42);
}

TEST_F(KeyboardAccess, TheFocusShowsFromTheFirstShowing) {
    Form2& form = form2();
    activate(form);
    EXPECT_TRUE(form.testAttribute(Qt::WA_KeyboardFocusChange));
    auto* button = control<QPushButton>(form, "Command1_0");
    ASSERT_EQ(focused(), "Command1_0");
    const QImage withFocus = button->grab().toImage();
    focusOn(form, "Exit");
    const QImage without = button->grab().toImage();
    EXPECT_NE(withFocus, without) << "the focused button looks as it does without the focus";
}

TEST_F(KeyboardAccess, ButtonsWithoutANameHaveOneForAScreenReader) {
    Form1& form = form1();
    auto* blank = control<QPushButton>(form, "Command1_10");
    ASSERT_TRUE(blank->isVisibleTo(&form));
    EXPECT_EQ(blank->text(), "");
    EXPECT_EQ(nameOf(blank), "Module 11, no name");
    EXPECT_EQ(nameOf(control<QPushButton>(form, "Command1_0")), "One");
}

TEST_F(KeyboardAccess, SummaryFiguresReadAsLabelAndValue) {
    Summary& summary = screens.summary();
    m.s.unitnum = 0;
    m.s.aimtext = "30";
    m.s.elapsed = 90;
    m.s.numright = 5;
    m.s.numwrong = 1;
    m.s.framesleft = 4;
    summary.screenrefresh();
    const struct {
        const char* label;
        const char* shown;
        const char* read;
    } figures[] = {
        {"aim", "30", "Aim: 30"},
        {"numframes", "4", "Frames remaining: 4"},
        {"minright", "3.33", "Right per minute: 3.33"},
        {"minwrong", "0.67", "Wrong per minute: 0.67"},
        {"totaltime", "1.5", "Total time in minutes: 1.5"},
    };
    for (const auto& f : figures) {
        EXPECT_EQ(labelText(summary, f.label), f.shown) << f.label;
        EXPECT_EQ(nameOf(control<QLabel>(summary, f.label)), f.read) << f.label;
    }
    EXPECT_EQ(summary.accessibleDescription(),
              "Commas Unit. Aim: 30. Frames remaining: 4. Right per minute: 3.33. Wrong per minute: 0.67. "
              "Total time in minutes: 1.5");
}

// The events themselves go out only over a real accessibility bus: tests/e2e/xvfb-access.sh
// hears them. Here: what a screen reader reads when it hears them, and that a tick changes nothing.
TEST_F(KeyboardAccess, TheDrillNamesTheQuestionThenTheAnswerAndNotTheSeconds) {
    m.s.unitnum = 0;  // Commas
    Fluency& f = screens.fluency();
    ASSERT_TRUE(f.initalizefluency());
    auto* question = control<QLabel>(f, "QuestionBox");
    EXPECT_FALSE(question->text().isEmpty());
    EXPECT_EQ(nameOf(question), question->text());
    // The question is offered as text too, so that its change goes out as text taken out and put in.
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(question)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), question->text());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(question)->role(), QAccessible::StaticText);
    // The scratch box, which has the focus, carries the question as its description.
    EXPECT_EQ(control<QPlainTextEdit>(f, "Scratch")->accessibleDescription(), question->text());
    for (int i = 0; i < kAnswerLines; ++i) EXPECT_EQ(nameOf(control<QLabel>(f, indexedName("AnswerBox", i))), "");

    auto everyName = [&f] {
        QStringList all{f.windowTitle()};
        for (QWidget* w : f.findChildren<QWidget*>()) all << w->objectName() + "=" + nameOf(w);
        return all;
    };
    const QStringList before = everyName();
    for (int i = 0; i < 5; ++i) f.Timer1_Timer();
    EXPECT_EQ(everyName(), before) << "a tick changed what a screen reader reads";

    control<QPushButton>(f, "Answer")->click();
    auto* first = control<QLabel>(f, "AnswerBox_0");
    EXPECT_FALSE(first->text().isEmpty());
    EXPECT_EQ(nameOf(first), first->text());
    QAccessibleTextInterface* line = QAccessible::queryAccessibleInterface(first)->textInterface();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(0, line->characterCount()), first->text());
    EXPECT_EQ(nameOf(control<QPushButton>(f, "Skip")), "Remove");
    EXPECT_EQ(nameOf(control<QPlainTextEdit>(f, "Scratch")), "Scratch");
    QStringList answer;
    for (int i = 0; i < kAnswerLines; ++i)
        if (QString l = labelText(f, indexedName("AnswerBox", i)); !l.isEmpty()) answer << l;
    EXPECT_EQ(control<QPlainTextEdit>(f, "Scratch")->accessibleDescription(), answer.join('\n'));
}
