// The content window offscreen: keyboard paths, the clipboard, undo of every action, Save and its
// failures, the problems list and the picture of the README.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <deque>

#include "core/Settings.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "tests/content/ContentWorld.h"
#include "tests/support/DeckPackages.h"
#include "tools/content/ContentCheck.h"
#include "tools/content/window/ContentWindow.h"
#include "tools/content/window/DeckImportDialog.h"
#include "tools/content/window/ImportDialog.h"

namespace {

class ContentWindowTest : public ::testing::Test {
protected:
    TempFolder t;
    PosixDisk disk;
    std::deque<QString> names;  // what the name questions are answered
    std::deque<QMessageBox::StandardButton> answers;
    QStringList asked;
    QString path;  // what the file choosers give
    QString started;
    QStringList startedWith;

    std::unique_ptr<ContentWindow> make(Disk& d) {
        auto w = std::make_unique<ContentWindow>(d, cipherKeySetting());
        w->askText = [this](const QString&, const QString&) -> std::optional<QString> {
            if (names.empty()) return std::nullopt;
            QString n = names.front();
            names.pop_front();
            return n;
        };
        w->ask = [this](const QString& text, QMessageBox::StandardButtons, QMessageBox::StandardButton preferred) {
            asked << text;
            if (answers.empty()) return preferred;
            auto a = answers.front();
            answers.pop_front();
            return a;
        };
        w->choosePath = [this](ContentWindow::PathKind) { return path; };
        w->startProgram = [this](const QString& program, const QStringList& arguments) {
            started = program;
            startedWith = arguments;
            return true;
        };
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    std::string sample() {
        copyFolder(VANTARO_SAMPLE "/plain", t / "c");
        return t / "c";
    }

    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // Types into the cell that has the focus in the frames table, and takes it with Tab.
    static void typeCell(ContentWindow& w, const QString& text) {
        QTest::keyClick(w.frames(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QPlainTextEdit*>(editor), nullptr);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }
};

TEST_F(ContentWindowTest, ANewFolderMadeByKeyboardAloneIsSavedAndChecksClean) {
    auto w = make(disk);
    path = QString::fromStdString(t / "lessons");
    key(w.get(), Qt::Key_N, Qt::ControlModifier);
    names = {"Words", "Animals", "Colours"};
    key(w.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    key(w.get(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    w->frames()->setFocus();
    key(w->frames(), Qt::Key_Return, Qt::ControlModifier);
    typeCell(*w, "dog");
    typeCell(*w, "Hund");
    key(w->frames(), Qt::Key_Return, Qt::ControlModifier);
    typeCell(*w, "cat");
    // The second unit: the tree chosen by its shortcut, the module chosen, then the new unit.
    key(w.get(), Qt::Key_1, Qt::AltModifier);
    key(w->tree(), Qt::Key_Home);
    key(w.get(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    w->frames()->setFocus();
    key(w->frames(), Qt::Key_Return, Qt::ControlModifier);
    typeCell(*w, "red");
    typeCell(*w, "rot");
    key(w.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(w->undoStack()->isClean()) << asked.join("\n").toStdString();
    EXPECT_EQ(readFile(t / "lessons/modules.txt"), "Words\r\n");
    EXPECT_EQ(readFile(t / "lessons/Words/units.txt"), "Animals\r\nColours\r\n");
    EXPECT_EQ(readFile(t / "lessons/Words/Animals.txt"), "0\r\nid\r\ndog\r\nans\r\nHund\r\nid\r\ncat\r\nans\r\nid\r\n");
    const CheckReport check = checkContent(disk, cipherKeySetting(), t / "lessons");
    EXPECT_EQ(check.errors(), 0) << reportText(check);
    EXPECT_EQ(check.units, 2);
}

TEST_F(ContentWindowTest, FramesGoToTheClipboardAsTabSeparatedTextAndComeBack) {
    const std::string folder = sample();
    const Snapshot before = snapshot(folder);
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    QTableView* table = w->frames();
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 1));
    key(table, Qt::Key_Down, Qt::ShiftModifier);
    key(table, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    const QString q0 = table->model()->index(0, 1).data().toString();
    const QString a1 = table->model()->index(1, 2).data().toString();
    EXPECT_TRUE(copied.startsWith(q0 + "\t"));
    EXPECT_EQ(copied.count('\n'), 2);
    const int rows = table->model()->rowCount();
    table->setCurrentIndex(table->model()->index(rows - 1, 1));
    key(table, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(table->model()->rowCount(), rows + 2);
    EXPECT_EQ(table->model()->index(rows, 1).data().toString(), q0);
    EXPECT_EQ(table->model()->index(rows + 1, 2).data().toString(), a1);
    // A spreadsheet's rows, with a cell of two lines.
    QApplication::clipboard()->setText("one\t\"two\nlines\"\r\nthree\tfour\r\n");
    key(table, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(table->model()->rowCount(), rows + 4);
    EXPECT_EQ(table->model()->index(rows + 1, 2).data().toString(), "two\nlines");
    // Cut takes frames away, and undo of everything gives the files back untouched.
    key(table, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(table->model()->rowCount(), rows + 3);
    while (w->undoStack()->canUndo()) key(w.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table->model()->rowCount(), rows);
    key(w.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(snapshot(folder), before);
}

// Each action of the menus, undone: the window and the files as they were.
TEST_F(ContentWindowTest, EveryActionIsUndoneAndSaveThenWritesNothing) {
    const std::string folder = sample();
    const Snapshot before = snapshot(folder);
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    struct Step {
        const char* action;
        QStringList names;
    };
    const std::vector<Step> steps = {
        {"addModule", {"Extra"}}, {"addUnit", {"Fresh"}}, {"rename", {"Renamed"}}, {"moveUp", {}},    {"moveDown", {}},
        {"addFrame", {}},         {"insertFrame", {}},    {"duplicateFrames", {}}, {"frameDown", {}}, {"frameUp", {}},
        {"removeFrames", {}},     {"remove", {}},         {"cipher", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        w->choose(WindowPlace{0, 1, 1, 1});
        w->frames()->setCurrentIndex(w->frames()->model()->index(1, 1));
        for (const auto& n : step.names) names.push_back(n);
        answers = {QMessageBox::Yes};
        QAction* action = w->action(step.action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        QApplication::processEvents();
        EXPECT_EQ(w->undoStack()->index(), 1);
        w->undoStack()->undo();
        EXPECT_EQ(w->undoStack()->index(), 0);
    }
    // The aim, the switches and a cell.
    w->choose(WindowPlace{0, 0, 0, 1});
    w->aim()->setFocus();
    QTest::keyClicks(w->aim(), "5");
    w->noskip()->click();
    w->norand()->click();
    w->frames()->setCurrentIndex(w->frames()->model()->index(0, 2));
    w->frames()->setFocus();
    typeCell(*w, "more");
    EXPECT_EQ(w->undoStack()->index(), 4);  // the aim typed is one step
    while (w->undoStack()->canUndo()) w->undoStack()->undo();
    answers = {QMessageBox::Save};
    ASSERT_TRUE(w->save());
    EXPECT_EQ(snapshot(folder), before);
}

TEST_F(ContentWindowTest, AClickOnAProblemGoesToItsCell) {
    const std::string folder = sample();
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->choose(WindowPlace{0, 1, 2, 2});
    w->frames()->setFocus();
    // An answer line that would close the frame: Return makes a new line of the cell.
    QTest::keyClick(w->frames(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(editor), nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "noskip");
    QTest::keyClick(editor, Qt::Key_Tab);
    w->refreshProblems();
    ASSERT_GT(w->problems()->count(), 0);
    EXPECT_TRUE(w->problems()->item(0)->text().contains("would close the frame"))
        << w->problems()->item(0)->text().toStdString();
    w->choose(WindowPlace{2, 0, 0, 1});
    const QRect r = w->problems()->visualItemRect(w->problems()->item(0));
    QTest::mouseClick(w->problems()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w->place().module, 0);
    EXPECT_EQ(w->place().unit, 1);
    EXPECT_EQ(w->frames()->currentIndex().row(), 2);
    EXPECT_EQ(w->frames()->currentIndex().column(), 2);
    // Save refuses and says why; nothing is written.
    const Snapshot before = snapshot(folder);
    EXPECT_FALSE(w->save());
    EXPECT_EQ(snapshot(folder), before);
}

TEST_F(ContentWindowTest, ClosingWithChangesAsksAndCancelKeepsTheWindow) {
    const std::string folder = sample();
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->frames()->setFocus();
    key(w->frames(), Qt::Key_Return, Qt::ControlModifier);
    answers = {QMessageBox::Cancel};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(asked.size(), 1);
    answers = {QMessageBox::Discard};
    EXPECT_TRUE(w->close());
}

TEST_F(ContentWindowTest, AFileChangedOnTheDiskIsNoticedBeforeSaveWritesOverIt) {
    const std::string folder = sample();
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->choose(WindowPlace{0, 0, 0, 2});
    w->frames()->setFocus();
    typeCell(*w, "x");
    const std::string file = folder + "/Grammar/Concision.txt";
    writeFile(file, "1\r\nid\r\nq\r\nans\r\na\r\nid\r\n");
    answers = {QMessageBox::Cancel};
    EXPECT_FALSE(w->save());
    EXPECT_TRUE(asked.back().contains("Grammar/Concision.txt"));
    EXPECT_EQ(readFile(file), "1\r\nid\r\nq\r\nans\r\na\r\nid\r\n");
    answers = {QMessageBox::Save};
    EXPECT_TRUE(w->save());
    EXPECT_NE(readFile(file).find('x'), std::string::npos);
}

TEST_F(ContentWindowTest, AFolderThatCannotBeWrittenSaysSoAndLosesNothing) {
    const std::string folder = sample();
    const Snapshot before = snapshot(folder);
    FaultyDisk faulty(disk);
    auto w = make(faulty);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->choose(WindowPlace{1, 0, 0, 1});
    w->frames()->setFocus();
    typeCell(*w, "changed");
    faulty.fail({DiskOp::Open, ".txt", 0, errnum::PermissionDenied, -1, 0});
    EXPECT_FALSE(w->save());
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.back().contains("every file stays as it was")) << asked.back().toStdString();
    EXPECT_EQ(snapshot(folder), before);
    EXPECT_FALSE(w->undoStack()->isClean());  // the edit is still there to save later
    faulty.clearFaults();
    EXPECT_TRUE(w->save());
}

TEST_F(ContentWindowTest, TryInVantaroStartsTheDrillProgramOnTheFolder) {
    const std::string folder = sample();
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    key(w.get(), Qt::Key_F5);
    EXPECT_TRUE(started.endsWith("vantaro"));
    EXPECT_EQ(startedWith, QStringList{QString::fromStdString(folder)});
}

TEST_F(ContentWindowTest, ImportShowsTheFirstRowsAndTakesTheColumnsChosen) {
    const std::string folder = sample();
    writeFile(t / "words.csv", "Word,Note,Meaning\r\nHund,n.,dog\r\nKatze,n.,cat\r\n");
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->choose(WindowPlace{0, 0, 0, 1});
    const int rows = w->frames()->model()->rowCount();
    w->runImportDialog = [](int, ImportDialog& dialog) {
        dialog.headerBox()->setChecked(true);
        dialog.answerBox()->setCurrentIndex(2);
        return true;
    };
    w->importFile(QString::fromStdString(t / "words.csv"));
    ASSERT_EQ(w->frames()->model()->rowCount(), rows + 2);
    EXPECT_EQ(w->frames()->model()->index(rows, 1).data().toString(), "Hund");
    EXPECT_EQ(w->frames()->model()->index(rows + 1, 2).data().toString(), "cat");
}

TEST_F(ContentWindowTest, AnEncipheredFolderOpensAndSavesEnciphered) {
    copyFolder(VANTARO_SAMPLE "/encrypted", t / "e");
    const Snapshot before = snapshot(t / "e");
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(t / "e")));
    EXPECT_EQ(w->action("cipher")->text(), "Store as plain text");
    EXPECT_TRUE(w->save());
    EXPECT_EQ(snapshot(t / "e"), before);
    EXPECT_FALSE(w->frames()->model()->index(0, 1).data().toString().isEmpty());
}

TEST_F(ContentWindowTest, TheSideEditorChangesTheFrameAsTheTeacherTypes) {
    const std::string folder = sample();
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->choose(WindowPlace{0, 0, 1, 1});
    auto* answer = w->findChild<QPlainTextEdit*>("sideAnswer");
    ASSERT_NE(answer, nullptr);
    answer->setFocus();
    answer->moveCursor(QTextCursor::End);
    QTest::keyClick(answer, Qt::Key_Return);
    QTest::keyClicks(answer, "noskip");
    w->refreshProblems();
    EXPECT_TRUE(w->problems()->item(0)->text().contains("would close the frame"));
    EXPECT_TRUE(w->frames()->model()->index(1, 2).data().toString().endsWith("\nnoskip"));
    // One undo step for the whole of it.
    EXPECT_EQ(w->undoStack()->index(), 1);
    w->undoStack()->undo();
    EXPECT_FALSE(w->frames()->model()->index(1, 2).data().toString().contains("noskip"));
}

TEST_F(ContentWindowTest, AFileOfAnotherProgramGoesToTheDeckReaders) {
    const std::string folder = sample();
    writeFile(t / "deck.kvtml", "<?xml version=\"1.0\"?><kvtml version=\"2.0\"></kvtml>\n");
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->choose(WindowPlace{0, 0, 0, 1});
    const int rows = w->frames()->model()->rowCount();
    bool shown = false;
    w->runImportDialog = [&](int, ImportDialog&) {
        shown = true;
        return false;  // cancelled
    };
    w->importFile(QString::fromStdString(t / "deck.kvtml"));
    // The readers' refusal names the file in a box, or what they read is shown; cancelled, nothing
    // changes.
    EXPECT_TRUE(shown || (!asked.isEmpty() && asked.back().contains("deck.kvtml")));
    EXPECT_EQ(w->frames()->model()->rowCount(), rows);
    EXPECT_EQ(w->undoStack()->count(), 0);
}

TEST_F(ContentWindowTest, AKvtmlFileBecomesAModuleOfUnitsInOneUndoableStepAndSavesClean) {
    const std::string folder = sample();
    const Snapshot before = snapshot(folder);
    writeFile(t / "verbs.kvtml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n"
              "<information><title>French/verbs</title></information>\n<identifiers>"
              "<identifier id=\"0\"><locale>en</locale></identifier>"
              "<identifier id=\"1\"><locale>fr</locale></identifier></identifiers>\n<entries>"
              "<entry id=\"0\"><translation id=\"0\"><text>to be</text></translation>"
              "<translation id=\"1\"><text>être</text><comment>irregular</comment></translation></entry>"
              "<entry id=\"1\"><translation id=\"0\"><text>to speak</text></translation>"
              "<translation id=\"1\"><text>parler</text></translation></entry></entries>\n"
              "<lessons><container><name>Irregular</name><entry id=\"0\"/></container></lessons>\n</kvtml>\n");
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    const int modules = static_cast<int>(w->draft().modules.size());
    QStringList preview, told;
    w->runImportDialog = [&](int, ImportDialog& d) {
        auto* deck = dynamic_cast<DeckImportDialog*>(&d);
        if (!deck) return false;
        EXPECT_TRUE(deck->error().isEmpty()) << deck->error().toStdString();
        deck->questionSideBox()->setValue(1);  // read again at once: French asked
        deck->extrasBox()->setChecked(true);
        for (int r = 0; r < deck->preview()->rowCount(); ++r)
            preview << deck->preview()->item(r, 1)->text() + "|" + deck->preview()->item(r, 2)->text() + "|" +
                           deck->preview()->item(r, 3)->text();
        for (int i = 0; i < deck->notesList()->count(); ++i) told << deck->notesList()->item(i)->text();
        return true;
    };
    w->importFile(QString::fromStdString(t / "verbs.kvtml"));
    EXPECT_EQ(preview, (QStringList{"Irregular|être|to be\nirregular", "verbs|parler|to speak"}));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.front().startsWith("note: the module \"French/verbs\" becomes the module \"French-verbs\""))
        << told.join("\n").toStdString();
    ASSERT_EQ(static_cast<int>(w->draft().modules.size()), modules + 1);
    EXPECT_EQ(w->draft().modules.back().name, "French-verbs");
    EXPECT_EQ(w->draft().modules.back().units.size(), 2u);
    EXPECT_EQ(w->place().module, modules);
    EXPECT_EQ(w->place().unit, 0);
    EXPECT_EQ(w->frames()->model()->index(0, 1).data().toString(), QString::fromUtf8("être"));
    EXPECT_EQ(w->undoStack()->count(), 1);
    // Undone, the draft is the folder again: Save writes nothing.
    w->undoStack()->undo();
    EXPECT_EQ(static_cast<int>(w->draft().modules.size()), modules);
    EXPECT_TRUE(w->save());
    EXPECT_EQ(snapshot(folder), before);
    w->undoStack()->redo();
    EXPECT_TRUE(w->save());
    EXPECT_EQ(readFile(folder + "/French-verbs/units.txt"), "Irregular\r\nverbs\r\n");
    const CheckReport check = checkContent(disk, cipherKeySetting(), folder);
    EXPECT_EQ(check.errors(), 0) << reportText(check);
    EXPECT_EQ(check.warnings(), 0) << reportText(check);
    EXPECT_EQ(check.units, 9 + 2);
}

TEST_F(ContentWindowTest, AnAnkiPackageImportsWithTheFieldsNamedAndAWrongNameIsToldInTheDialog) {
    const std::string folder = sample();
    AnkiSpec spec;
    spec.types = {{"Vocab", {"Word", "Note", "Meaning"}}};
    spec.notes = {{0, {"der Hund", "n.", "the <b>dog</b>"}, "German::Animals"},
                  {0, {"die Katze", "f.", "the cat"}, "German::Animals"},
                  {0, {"rot", "adj.", "red"}, "German::Colours"}};
    writeAnkiPackage(t / "German.apkg", spec, AnkiGeneration::Anki21b);
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    QString wrong;
    w->runImportDialog = [&](int, ImportDialog& d) {
        auto* deck = dynamic_cast<DeckImportDialog*>(&d);
        if (!deck) return false;
        deck->questionFieldEdit()->setText("Word");
        deck->answerFieldEdit()->setText("Meanings");
        deck->reread();
        wrong = deck->error();
        EXPECT_EQ(deck->deckSource(), nullptr);
        deck->answerFieldEdit()->setText("Meaning");
        deck->moduleEdit()->setText("Deutsch");
        deck->reread();
        EXPECT_TRUE(deck->error().isEmpty()) << deck->error().toStdString();
        return true;
    };
    w->importFile(QString::fromStdString(t / "German.apkg"));
    EXPECT_TRUE(wrong.contains("German.apkg")) << wrong.toStdString();
    EXPECT_TRUE(wrong.contains("Meanings")) << wrong.toStdString();
    ASSERT_EQ(w->draft().modules.back().name, "Deutsch");
    const auto& units = w->draft().modules.back().units;
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->name, "German - Animals");
    EXPECT_EQ(units[0]->text.frames[0].answer, (std::vector<std::string>{"the dog"}));
    // Imported twice, the units are there already: refused with a box, nothing changed.
    w->importFile(QString::fromStdString(t / "German.apkg"));
    EXPECT_EQ(w->undoStack()->count(), 1);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.back().contains("has the unit \"German - Animals\" already")) << asked.back().toStdString();
    EXPECT_TRUE(w->save());
    const CheckReport check = checkContent(disk, cipherKeySetting(), folder);
    EXPECT_EQ(check.errors(), 0) << reportText(check);
    w->undoStack()->undo();
    EXPECT_TRUE(w->save());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder + "/Deutsch/units.txt")));
    EXPECT_EQ(readFile(folder + "/modules.txt").find("Deutsch"), std::string::npos);
}

TEST_F(ContentWindowTest, ACopiedTableTakesTheSeparatorTyped) {
    const std::string folder = sample();
    writeFile(t / "copied.txt", "Hund - dog\nKatze - cat\n");
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    QString first;
    w->runImportDialog = [&](int, ImportDialog& d) {
        auto* deck = dynamic_cast<DeckImportDialog*>(&d);
        if (!deck) return false;
        first = deck->error();  // no format tells itself
        deck->separatorEdit()->setText(" - ");
        deck->moduleEdit()->setText("Copied");
        return true;  // OK reads what was typed
    };
    w->importFile(QString::fromStdString(t / "copied.txt"));
    EXPECT_FALSE(first.isEmpty());
    ASSERT_EQ(w->draft().modules.back().name, "Copied");
    ASSERT_EQ(w->draft().modules.back().units.size(), 1u);
    const auto& frames = w->draft().modules.back().units[0]->text.frames;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].question, (std::vector<std::string>{"Katze"}));
    EXPECT_EQ(frames[1].answer, (std::vector<std::string>{"cat"}));
}

TEST_F(ContentWindowTest, TheProblemsFollowACellAsItIsTyped) {
    const std::string folder = sample();
    auto w = make(disk);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->choose(WindowPlace{0, 0, 1, 2});
    w->frames()->setFocus();
    QTest::keyClick(w->frames(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(editor), nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "id");
    w->refreshProblems();
    ASSERT_GT(w->problems()->count(), 0);
    EXPECT_TRUE(w->problems()->item(0)->text().contains("would close the frame"));
    EXPECT_EQ(w->undoStack()->count(), 0);  // nothing taken yet
    QTest::keyClick(editor, Qt::Key_Escape);
    w->refreshProblems();
    EXPECT_EQ(w->problems()->count(), 0);
}

// The picture of the README: the window at 1,280 by 800 with a problem chosen.
TEST_F(ContentWindowTest, DocImage) {
    copyFolder(VANTARO_SAMPLE "/plain", t / "lessons");
    const std::string folder = t / "lessons";
    writeFile(folder + "/Vocabulary/Opposites.txt",
              readFile(folder + "/Vocabulary/Opposites.txt").replace(0, 11, "twenty-five"));
    auto w = make(disk);
    w->resize(1280, 800);
    ASSERT_TRUE(w->openFolder(QString::fromStdString(folder)));
    w->choose(WindowPlace{2, 1, 0, 1});
    w->aim()->setFocus();
    QTest::keyClicks(w->aim(), " a minute");
    w->refreshProblems();
    ASSERT_GT(w->problems()->count(), 0);
    w->problems()->setCurrentRow(0);
    w->goToProblem(0);
    w->problems()->setFocus();
    QApplication::processEvents();
    EXPECT_LE(w->minimumSizeHint().width(), 1280);
    EXPECT_LE(w->minimumSizeHint().height(), 800);
    const QString dir = QStringLiteral(VANTARO_RENDER_DIR "/docs");
    QDir().mkpath(dir);
    const QString file = dir + "/content-window.png";
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_EQ(QImage(file).size(), QSize(1280, 800));
}

}  // namespace
