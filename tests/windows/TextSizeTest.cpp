// The text size: Ctrl++, Ctrl+- and Ctrl+0 in a window scale its text and the window together,
// the choice is kept, and at 100 % every window is exactly as laid out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <set>

#include "DrillTestRig.h"
#include "drill/window/Fluency.h"
#include "platform/qt/ProgramSettings.h"
#include "platform/qt/QtBoxes.h"
#include "platform/qt/TextSize.h"
#include "platform/qt/Twips.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Form3.h"
#include "screens/Maintenance.h"
#include "screens/Summary.h"

namespace {

class TextSizeTest : public ::testing::Test, protected DrillTestRig {
protected:
    TextSizeTest() { TextSize::shared().reset(); }
    ~TextSizeTest() override { TextSize::shared().reset(); }

    // The key as the learner presses it in the window, through Qt's shortcut handling.
    static void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, key, modifiers);
    }
    static int scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }
    static QRect scaled(const QRect& r, double f) {
        const int left = scaled(r.left(), f), top = scaled(r.top(), f);
        return QRect(left, top, scaled(r.left() + r.width(), f) - left, scaled(r.top() + r.height(), f) - top);
    }
};

// What a caption needs: its widest line, the access key's marker left out.
int captionWidth(const QFontMetrics& metrics, QString text, bool accessKeys) {
    if (accessKeys) text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// The pairs of controls shown side by side in the window that overlap, by name.
std::set<std::string> overlaps(QWidget& window) {
    std::vector<QWidget*> shown;
    for (QWidget* w : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&window)) shown.push_back(w);
    std::set<std::string> pairs;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                pairs.insert(shown[i]->objectName().toStdString() + "/" + shown[j]->objectName().toStdString());
    return pairs;
}

// Every caption of a label, button or check box that the window shows, wider than its room.
std::vector<std::string> cutCaptions(QWidget& window) {
    std::vector<std::string> cut;
    auto report = [&](QWidget* w, const QString& text, int needs, int has) {
        if (needs > has)
            cut.push_back(window.objectName().toStdString() + " " + w->objectName().toStdString() + " \"" +
                          text.toStdString() + "\" needs " + std::to_string(needs) + " has " + std::to_string(has));
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap()) continue;
        report(label, label->text(), captionWidth(QFontMetrics(label->font()), label->text(), false),
               label->contentsRect().width());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        // The room the style leaves a caption: inside a button's frame, or beside a check box's mark.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        const QRect room = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        report(button, button->text(), captionWidth(QFontMetrics(button->font()), button->text(), true), room.width());
    }
    return cut;
}

}  // namespace

TEST_F(TextSizeTest, StepsFrom100To200AndTheChoiceIsKept) {
    TextSize& size = TextSize::shared();
    EXPECT_EQ(size.percent(), 100);
    for (int expected : {125, 150, 175, 200, 200}) {
        size.larger();
        EXPECT_EQ(size.percent(), expected);
        EXPECT_EQ(programsettings::textSize(), expected);
    }
    for (int expected : {175, 150, 125, 100, 100}) {
        size.smaller();
        EXPECT_EQ(size.percent(), expected);
    }
    size.set(160);
    EXPECT_EQ(size.percent(), 150);
    size.set(1000);
    EXPECT_EQ(size.percent(), 200);
    size.reset();
    EXPECT_EQ(size.percent(), 100);
    EXPECT_EQ(programsettings::textSize(), 100);
}

TEST_F(TextSizeTest, CtrlPlusScalesTheWindowAndItsControlsAndCtrlZeroGivesThemBackExactly) {
    Fluency& f = screens.fluency();
    // Active before the first picture, as after the key presses: the focus frame shows in both.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const QImage before = f.grab().toImage();
    const QSize size = f.size();
    std::vector<std::pair<QWidget*, QRect>> places;
    for (QWidget* w : f.findChildren<QWidget*>())
        if (w->parentWidget() == &f) places.emplace_back(w, w->geometry());
    QLabel* question = control<QLabel>(f, "QuestionBox");
    const double points = question->font().pointSizeF();
    ASSERT_DOUBLE_EQ(points, 9.75);

    press(f, Qt::Key_Plus);
    EXPECT_EQ(TextSize::shared().percent(), 125);
    press(f, Qt::Key_Equal);  // the unshifted key of +
    EXPECT_EQ(TextSize::shared().percent(), 150);
    EXPECT_EQ(f.size(), QSize(scaled(size.width(), 1.5), scaled(size.height(), 1.5)));
    for (const auto& [w, place] : places) EXPECT_EQ(w->geometry(), scaled(place, 1.5)) << w->objectName().toStdString();
    EXPECT_DOUBLE_EQ(question->font().pointSizeF(), points * 1.5);
    EXPECT_DOUBLE_EQ(control<QPushButton>(f, "Stop")->font().pointSizeF(), 8.25 * 1.5);  // the window's own font

    press(f, Qt::Key_Minus);
    EXPECT_EQ(TextSize::shared().percent(), 125);
    press(f, Qt::Key_0);
    EXPECT_EQ(TextSize::shared().percent(), 100);
    EXPECT_EQ(f.size(), size);
    for (const auto& [w, place] : places) EXPECT_EQ(w->geometry(), place) << w->objectName().toStdString();
    EXPECT_EQ(f.grab().toImage(), before);
}

TEST_F(TextSizeTest, EveryWindowFollowsAndOneShownLaterOpensAtTheSize) {
    Form2& practice = screens.form2();
    practice.show();
    const QSize practiceSize = practice.size();
    press(practice, Qt::Key_Plus);
    press(practice, Qt::Key_Plus);
    EXPECT_EQ(practice.size(), QSize(scaled(practiceSize.width(), 1.5), scaled(practiceSize.height(), 1.5)));

    Form3& notice = screens.form3();
    notice.show();
    EXPECT_EQ(notice.size(), QSize(scaled(twips(5865), 1.5), scaled(twips(975), 1.5)));
    QLabel* message = control<QLabel>(notice, "Message");
    EXPECT_EQ(message->geometry(), scaled(twipsRect(240, 240, 5535, 495), 1.5));
    EXPECT_DOUBLE_EQ(message->font().pointSizeF(), 13.5 * 1.5);
    notice.hide();
    practice.hide();
}

TEST_F(TextSizeTest, AtEverySizeNoCaptionOfTheDrillProgramsWindowsIsCut) {
    // Content on every screen: the practice screen's units, a frame with its answer on the drill screen.
    Form2& practice = screens.form2();
    for (int k = 0; k < 8; ++k)
        control<QPushButton>(practice, indexedName("Drill", k))
            ->setText(QString::fromStdString(m.s.unitnames[static_cast<std::size_t>(k)]));
    for (int k = 0; k < 8; ++k) control<QPushButton>(practice, indexedName("Drill", k))->show();
    Fluency& f = screens.fluency();
    m.s.unitnum = 0;
    ASSERT_TRUE(f.initalizefluency());
    control<QPushButton>(f, "Answer")->click();
    QWidget* windows[] = {&screens.form1(), &practice, &screens.form3(), &f, &screens.maintenance()};
    // Controls that overlap as laid out (the logo's initial and the rest of the name) may; no others.
    std::vector<std::set<std::string>> laidOut;
    for (QWidget* w : windows) laidOut.push_back(overlaps(*w));
    for (int percent : TextSize::kSteps) {
        TextSize::shared().set(percent);
        for (std::size_t k = 0; k < std::size(windows); ++k) {
            QWidget* w = windows[k];
            w->show();
            for (const std::string& c : cutCaptions(*w)) ADD_FAILURE() << "at " << percent << " %: " << c;
            EXPECT_EQ(overlaps(*w), laidOut[k]) << "at " << percent << " %: " << w->objectName().toStdString();
            w->hide();
        }
    }
}

TEST_F(TextSizeTest, TheIdentificationDialogueGrowsWithTheText) {
    TextSize::shared().set(200);
    QSize seen;
    double points = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = dialog->size();
        points = dialog->font().pointSizeF();
        dialog->reject();
    });
    QtBoxes dialogs;
    EXPECT_EQ(dialogs.input("Please type your name", "Pellwick", ""), "");
    EXPECT_DOUBLE_EQ(points, QApplication::font().pointSizeF() * 2);
    QInputDialog plain;
    plain.setLabelText("Please type your name");
    EXPECT_GT(seen.width(), plain.sizeHint().width());
}

TEST_F(TextSizeTest, TheIdentificationsQuestionGrowsWithTheText) {
    QSize plain, larger;
    double points = 0;
    auto answerNo = [&](QSize& seen, double* font) {
        QTimer::singleShot(0, [&seen, font] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = box->size();
            if (font) *font = box->font().pointSizeF();
            box->button(QMessageBox::No)->click();
        });
    };
    QtBoxes dialogs;
    answerNo(plain, nullptr);
    EXPECT_EQ(dialogs.message("Welcome Ann. Is this your name?", "Vantaro", BoxButtons::YesNo, BoxIcon::None,
                              BoxDefault::First),
              BoxAnswer::No);
    TextSize::shared().set(200);
    answerNo(larger, &points);
    EXPECT_EQ(dialogs.message("Welcome Ann. Is this your name?", "Vantaro", BoxButtons::YesNo, BoxIcon::None,
                              BoxDefault::First),
              BoxAnswer::No);
    EXPECT_DOUBLE_EQ(points, QApplication::font().pointSizeF() * 2);
    EXPECT_GT(larger.width(), plain.width());
    EXPECT_GT(larger.height(), plain.height());
}
