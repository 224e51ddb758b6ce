// The content window for learners' teachers who use the keyboard, a screen reader or a larger
// text: Tab's order, names and roles, the focus frame, and the text size with its dialogs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/PosixDisk.h"
#include "platform/qt/ProgramSettings.h"
#include "platform/qt/TextSize.h"
#include "platform/testing/TempFolder.h"
#include "tests/content/ContentWorld.h"
#include "tools/content/window/ContentWindow.h"
#include "tools/content/window/DeckImportDialog.h"
#include "tools/content/window/ImportDialog.h"

namespace {

class ContentWindowAccess : public ::testing::Test {
protected:
    ContentWindowAccess() { TextSize::shared().reset(); }
    ~ContentWindowAccess() override {
        TextSize::shared().reset();
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }

    TempFolder t;
    PosixDisk disk;

    // The window on a copy of the sample, a unit of frames chosen.
    std::unique_ptr<ContentWindow> opened() {
        copyFolder(VANTARO_SAMPLE "/plain", t / "c");
        auto w = std::make_unique<ContentWindow>(disk, cipherKeySetting());
        w->ask = [](const QString&, QMessageBox::StandardButtons, QMessageBox::StandardButton preferred) {
            return preferred;
        };
        w->resize(1280, 800);
        EXPECT_TRUE(w->openFolder(QString::fromStdString(t / "c")));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static QString focused() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<nothing>");
    }
    // The layouts done: a font's change is laid out in steps.
    static void settle() {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    static void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(w, key, modifiers);
        QApplication::processEvents();
    }
};

// What a caption needs: its widest line, the access key's marker left out.
int captionWidth(const QFontMetrics& metrics, QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// Every shown caption of a label, button or check box of the window wider than its room, and
// every shown control narrower or lower than its layout's least.
std::vector<std::string> cutParts(QWidget& window) {
    std::vector<std::string> cut;
    auto report = [&](QWidget* w, const QString& text, int needs, int has) {
        if (needs > has)
            cut.push_back(w->metaObject()->className() + std::string(" \"") + text.toStdString() + "\" needs " +
                          std::to_string(needs) + " has " + std::to_string(has));
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap()) continue;
        report(label, label->text(), captionWidth(QFontMetrics(label->font()), label->text()),
               label->contentsRect().width());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        const QRect room = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        report(button, button->text(), captionWidth(QFontMetrics(button->font()), button->text()), room.width());
    }
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->isWindow() || !w->parentWidget()->layout()) continue;
        const QSize least = w->minimumSizeHint();
        if (least.isValid() && (w->width() < least.width() || w->height() < least.height()))
            cut.push_back(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() +
                          " is smaller than it can be shown: " + std::to_string(w->width()) + "x" +
                          std::to_string(w->height()) + " least " + std::to_string(least.width()) + "x" +
                          std::to_string(least.height()));
    }
    return cut;
}

// The pairs of shown controls beside each other in one layout that overlap.
std::vector<std::string> overlaps(QWidget& window) {
    std::vector<std::string> pairs;
    for (QWidget* parent : window.findChildren<QWidget*>()) {
        if (!parent->layout()) continue;
        std::vector<QWidget*> shown;
        for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(&window) && !w->isWindow()) shown.push_back(w);
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    pairs.push_back(std::string(shown[i]->metaObject()->className()) + " " +
                                    shown[i]->objectName().toStdString() + " / " + shown[j]->metaObject()->className() +
                                    " " + shown[j]->objectName().toStdString());
    }
    return pairs;
}

}  // namespace

TEST_F(ContentWindowAccess, TabGoesFromTheTreeThroughTheUnitToTheProblemsAndRound) {
    auto w = opened();
    // The unit's first frame is chosen: Tab in the table walks its cells, Tab from the last goes on.
    w->choose(WindowPlace{0, 0, 0, 1});
    w->tree()->setFocus(Qt::OtherFocusReason);
    const int cells = 2 * w->frames()->model()->rowCount();
    ASSERT_GT(cells, 0);
    QStringList seen{focused()};
    for (int i = 0; i < 2 * cells + 20; ++i) {
        press(QApplication::focusWidget(), Qt::Key_Tab);
        if (focused() == seen.front()) break;
        if (focused() != seen.back()) seen << focused();
    }
    EXPECT_EQ(seen,
              QStringList({"tree", "aim", "norand", "noskip", "frames", "sideQuestion", "sideAnswer", "problems"}));
    EXPECT_EQ(focused(), "tree");
    // Shift+Tab from the tree goes back to the problems.
    press(w->tree(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "problems");
    // Ctrl+Tab leaves the table from any cell, forward and back.
    w->frames()->setFocus(Qt::OtherFocusReason);
    w->frames()->setCurrentIndex(w->frames()->model()->index(0, 1));
    press(w->frames(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "frames");
    press(w->frames(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), "sideQuestion");
    w->frames()->setFocus(Qt::OtherFocusReason);
    press(w->frames(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focused(), "noskip");
}

TEST_F(ContentWindowAccess, TheSideEditorGivesTabOnAndTakesTheText) {
    auto w = opened();
    w->choose(WindowPlace{0, 0, 0, 1});
    auto* side = w->findChild<QPlainTextEdit*>("sideQuestion");
    ASSERT_NE(side, nullptr);
    side->setFocus(Qt::OtherFocusReason);
    side->moveCursor(QTextCursor::End);
    QTest::keyClicks(side, "!");
    press(side, Qt::Key_Tab);
    EXPECT_EQ(focused(), "sideAnswer");
    EXPECT_FALSE(side->toPlainText().contains('\t'));
    EXPECT_TRUE(side->toPlainText().endsWith('!'));
    EXPECT_FALSE(w->undoStack()->isClean());
}

TEST_F(ContentWindowAccess, EveryControlHasANameAndARole) {
    auto w = opened();
    int controls = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!(c->focusPolicy() & Qt::TabFocus) || !c->isVisibleTo(w.get())) continue;
        ++controls;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(face, nullptr) << c->objectName().toStdString();
        EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty()) << c->objectName().toStdString();
        const QAccessible::Role role = face->role();
        EXPECT_TRUE(role == QAccessible::Tree || role == QAccessible::EditableText || role == QAccessible::CheckBox ||
                    role == QAccessible::Table || role == QAccessible::List)
            << c->objectName().toStdString() << " has the role " << role;
    }
    EXPECT_EQ(controls, 8);
    // The menus are reached by Alt and named by their titles.
    for (QAction* menu : w->menuBar()->actions()) EXPECT_FALSE(menu->text().remove('&').isEmpty());
}

TEST_F(ContentWindowAccess, TheFocusShowsFromTheStartAndReturnTogglesASwitch) {
    auto w = opened();
    EXPECT_TRUE(w->testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_EQ(focused(), "tree");
    w->choose(WindowPlace{0, 0, 0, 1});
    const bool was = w->norand()->isChecked();
    w->norand()->setFocus(Qt::TabFocusReason);
    press(w->norand(), Qt::Key_Return);
    for (int i = 0; i < 50 && w->norand()->isChecked() == was; ++i) QTest::qWait(20);
    EXPECT_NE(w->norand()->isChecked(), was);
    EXPECT_FALSE(w->undoStack()->isClean());
    press(w->noskip(), Qt::Key_Space);
    EXPECT_EQ(w->undoStack()->count(), 2);
}

TEST_F(ContentWindowAccess, CtrlPlusScalesTheTextInTheLayoutsAndCtrlZeroGivesItBackExactly) {
    auto w = opened();
    // The unit shown once the window stands at its size, so that its rows are measured at it.
    w->choose(WindowPlace{0, 1, 0, 1});
    w->choose(WindowPlace{0, 0, 0, 1});
    settle();
    const QImage before = w->grab().toImage();
    const QSize size = w->size();
    std::vector<std::pair<QWidget*, QRect>> places;
    for (QWidget* c : w->findChildren<QWidget*>()) places.emplace_back(c, c->geometry());
    const double points = w->aim()->font().pointSizeF();
    ASSERT_GT(points, 0);

    press(w.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(TextSize::shared().percent(), 125);
    EXPECT_EQ(programsettings::textSize(), 125);
    press(w.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(TextSize::shared().percent(), 150);
    EXPECT_EQ(programsettings::textSize(), 150);
    // Every control follows the window's font; the window keeps its size.
    for (QWidget* c :
         {static_cast<QWidget*>(w->aim()), static_cast<QWidget*>(w->tree()), static_cast<QWidget*>(w->frames()),
          static_cast<QWidget*>(w->problems()), static_cast<QWidget*>(w->norand()), static_cast<QWidget*>(w->counts())})
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), points * 1.5) << c->objectName().toStdString();
    EXPECT_EQ(w->size(), size);
    // The rows of the frames are as high as their text now.
    const int row = w->frames()->rowHeight(0);
    EXPECT_GE(row, QFontMetrics(w->frames()->font()).height());

    press(w.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(TextSize::shared().percent(), 125);
    press(w.get(), Qt::Key_0, Qt::ControlModifier);
    settle();
    EXPECT_EQ(TextSize::shared().percent(), 100);
    EXPECT_EQ(programsettings::textSize(), 100);
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont));
    EXPECT_DOUBLE_EQ(w->aim()->font().pointSizeF(), points);
    EXPECT_EQ(w->size(), size);
    for (const auto& [c, place] : places)
        if (c->isVisibleTo(w.get())) {
            EXPECT_EQ(c->geometry(), place) << c->metaObject()->className() << " " << c->objectName().toStdString();
        }
    EXPECT_EQ(w->grab().toImage(), before);
}

TEST_F(ContentWindowAccess, AtEverySizeTheWindowFitsASmallScreenAndNothingIsCutOrOverlaps) {
    auto w = opened();
    // A unit with its counts and a frame chosen; a problem listed.
    w->choose(WindowPlace{2, 1, 0, 1});
    w->aim()->setFocus();
    QTest::keyClicks(w->aim(), " a minute");
    w->refreshProblems();
    const int treeWidth = w->tree()->width();
    for (int percent : TextSize::kSteps) {
        TextSize::shared().set(percent);
        w->resize(1280, 800);
        settle();
        EXPECT_LE(w->minimumSizeHint().width(), 1280) << percent;
        EXPECT_LE(w->minimumSizeHint().height(), 800) << percent;
        EXPECT_EQ(w->size(), QSize(1280, 800)) << percent;
        for (const std::string& c : cutParts(*w)) ADD_FAILURE() << "at " << percent << " %: " << c;
        for (const std::string& o : overlaps(*w)) ADD_FAILURE() << "at " << percent << " %: " << o;
        // The tree keeps its room, and its heading fits.
        EXPECT_GE(w->tree()->width(), treeWidth) << percent;
        EXPECT_LE(captionWidth(QFontMetrics(w->tree()->header()->font()), w->tree()->headerItem()->text(0)),
                  w->tree()->header()->sectionSize(0))
            << percent;
        // The counts fit, on as many lines as they need.
        EXPECT_GE(w->counts()->height(), w->counts()->heightForWidth(w->counts()->width())) << percent;
        if (percent == 100) {
            EXPECT_LT(w->counts()->heightForWidth(w->counts()->width()),
                      2 * QFontMetrics(w->counts()->font()).lineSpacing())
                << "the counts take two lines as laid out";
        }
    }
}

TEST_F(ContentWindowAccess, TheDialogsOfTheWindowFollowTheTextSize) {
    auto w = opened();
    w->choose(WindowPlace{0, 0, 0, 1});
    TextSize::shared().set(200);
    const double wanted = QApplication::font().pointSizeF() * 2;
    // The import dialog, as File > Import opens it on a table.
    writeFile(t / "words.tsv", "Question\tAnswer\r\ncold\thot\r\n");
    bool looked = false;
    w->runImportDialog = [&](int, ImportDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(dialog.questionBox()->font().pointSizeF(), wanted);
        EXPECT_TRUE(dialog.testAttribute(Qt::WA_KeyboardFocusChange));
        for (const std::string& c : cutParts(dialog)) ADD_FAILURE() << "import dialog: " << c;
        EXPECT_LE(dialog.minimumSizeHint().width(), 1280);
        EXPECT_LE(dialog.minimumSizeHint().height(), 800);
        looked = true;
        return false;
    };
    w->importFile(QString::fromStdString(t / "words.tsv"));
    EXPECT_TRUE(looked);
    // The deck import dialog, as it opens on a KVTML file.
    writeFile(t / "deck.kvtml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n<identifiers>"
              "<identifier id=\"0\"><locale>en</locale></identifier>"
              "<identifier id=\"1\"><locale>de</locale></identifier></identifiers>\n<entries>"
              "<entry id=\"0\"><translation id=\"0\"><text>cold</text></translation>"
              "<translation id=\"1\"><text>kalt</text></translation></entry></entries>\n</kvtml>\n");
    looked = false;
    w->runImportDialog = [&](int, ImportDialog& dialog) {
        EXPECT_NE(dynamic_cast<DeckImportDialog*>(&dialog), nullptr);
        dialog.resize(1280, 800);
        dialog.show();
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(dialog.font().pointSizeF(), wanted);
        EXPECT_TRUE(dialog.testAttribute(Qt::WA_KeyboardFocusChange));
        for (const std::string& c : cutParts(dialog)) ADD_FAILURE() << "deck import dialog: " << c;
        EXPECT_LE(dialog.minimumSizeHint().width(), 1280);
        EXPECT_LE(dialog.minimumSizeHint().height(), 800);
        looked = true;
        return false;
    };
    w->importFile(QString::fromStdString(t / "deck.kvtml"));
    EXPECT_TRUE(looked);

    // The window's own questions: a name asked, a box answered.
    auto* fresh = new ContentWindow(disk, cipherKeySetting());
    std::unique_ptr<ContentWindow> owner(fresh);
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(dialog->font().pointSizeF(), wanted);
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_KeyboardFocusChange));
        for (const std::string& c : cutParts(*dialog)) ADD_FAILURE() << "name question: " << c;
        asked = true;
        dialog->reject();
    });
    EXPECT_FALSE(fresh->askText("Name of the new module:", QString()).has_value());
    EXPECT_TRUE(asked);
    asked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), wanted);
        for (const std::string& c : cutParts(*box)) ADD_FAILURE() << "box: " << c;
        asked = true;
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(fresh->ask("Remove the unit?", QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes), QMessageBox::No);
    EXPECT_TRUE(asked);
}

TEST_F(ContentWindowAccess, MenusAndPopUpMenusFollowTheTextSizeAndAreUntouchedAt100) {
    auto w = opened();
    QMenu* file = w->menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    const QFont natural = file->font();
    const QSize least = file->sizeHint();
    TextSize::shared().set(150);
    EXPECT_DOUBLE_EQ(file->font().pointSizeF(), natural.pointSizeF() * 1.5);
    EXPECT_GT(file->sizeHint().width(), least.width());
    EXPECT_DOUBLE_EQ(w->menuBar()->font().pointSizeF(), natural.pointSizeF() * 1.5);
    TextSize::shared().reset();
    EXPECT_FALSE(file->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(file->font(), natural);
    EXPECT_EQ(file->sizeHint(), least);

    // A pop-up menu made when it is wanted, as the chart makes the menu of a day.
    QMainWindow window;
    WindowZoom::attach(window);
    window.show();
    TextSize::shared().set(200);
    QMenu popUp(&window);
    popUp.addAction(QStringLiteral("Mark a phase change here"));
    popUp.popup(window.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(popUp.font().pointSizeF(), natural.pointSizeF() * 2);
    EXPECT_GE(popUp.width(), QFontMetrics(popUp.font()).horizontalAdvance(QStringLiteral("Mark a phase change here")));
    popUp.hide();
    TextSize::shared().reset();
    QMenu later(&window);
    later.popup(window.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    EXPECT_FALSE(later.testAttribute(Qt::WA_SetFont));
    later.hide();
}
