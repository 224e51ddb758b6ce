#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include "SampleLog.h"
#include "SystemTools.h"
#include "chart/logic/Calendar.h"
#include "chart/logic/Content.h"
#include "chart/logic/Document.h"
#include "chart/view/ChartWindow.h"
#include "core/Settings.h"
#include "platform/PosixDisk.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"

using namespace chart;

namespace {

// Finds the title by how its text begins, as the scene has no separate field for it here. Without
// a title the result is empty, so a comparison fails with a readable message.
std::string titleOf(const ChartView& view) {
    for (const Shape& s : view.scene().shapes)
        if (s.kind == Shape::Kind::Text && s.text.rfind("Module:", 0) == 0) return s.text;
    return {};
}

// Compares whole texts: "Flash cards" is not found in "Nov 23: Flash cards", so a test can ask for
// the two separately.
bool sceneHasText(const ChartView& view, const std::string& text) {
    for (const Shape& s : view.scene().shapes)
        if (s.kind == Shape::Kind::Text && s.text == text) return true;
    return false;
}

// A learner folder of the decision fixture that a test may change.
struct DecideCopy {
    TempFolder folder;
    DecideCopy() {
        // The folder has to be there before the two files are copied into it.
        makeFolder(folder / "data");
        for (const char* name : {"record.txt", "chart.txt"})
            writeFile(folder / "data/" + std::string(name),
                      readFile(std::string(VANTARO_FIXTURES) + "/decide/data/" + name));
    }
    std::string notesPath() const { return folder / "data/chart.txt"; }
    // Reads the folder as it stands at the call; a window made from the result does not see later
    // changes until it reads the notes again.
    LoadedLog log() const { return loadLog(folder.path(), false, cipherKeySetting(), {}); }
};

}  // namespace

TEST(ChartWindow, ListsThePairsAndChartsTheChosenOne) {
    ContentInfo content = readContent(std::string(VANTARO_FIXTURES) + "/content", cipherKeySetting());
    LoadedLog log = loadLog(std::string(VANTARO_FIXTURES) + "/sample", false, cipherKeySetting(), content.known);
    ChartWindow window(log, content, cipherKeySetting(), 0);
    window.show();
    auto* list = window.findChild<QComboBox*>(QStringLiteral("pairs"));
    auto* view = window.findChild<ChartView*>(QStringLiteral("chart"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    // Stops here when a name has changed, before a null pointer is used below.
    ASSERT_TRUE(list && view && status);
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->itemText(0).startsWith(QStringLiteral("Grammar / Commas")));
    EXPECT_TRUE(list->itemText(1).startsWith(QStringLiteral("Maths / Times-tables")));
    EXPECT_TRUE(status->text().contains(QStringLiteral("1 line skipped")));

    EXPECT_EQ(titleOf(*view), "Module: Grammar     Unit: Commas     Learner: Mary-Jane");
    // The list's signal runs choosePair before this call returns, so the next line already sees
    // the new scene.
    list->setCurrentIndex(1);
    EXPECT_EQ(titleOf(*view), "Module: Maths     Unit: Times-tables     Learner: Mary-Jane");

    // Saving a picture makes no folders, so the target has to exist first.
    QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
    window.resize(ChartWindow::fittedSize(QSize(1280, 800)));
    EXPECT_TRUE(window.grab().save(QStringLiteral(VANTARO_RENDER_DIR "/chart-window.png")));
}

TEST(ChartWindow, ThePairsListSaysRunOfOneRun) {
    TempFolder t;
    makeFolder(t / "data");
    // One run for the first pair and two for the second give both the singular and the plural, and
    // three lines in all for the status text.
    writeFile(t / "data/record.txt", chart::testing::dailyLog("Ann", "Reading", "Words", 20400, {{10, 1}}) +
                                         chart::testing::dailyLog("Ann", "Maths", "Facts", 20400, {{10, 1}, {12, 1}}));
    ChartWindow window(loadLog(t.path(), false, cipherKeySetting(), {}), std::nullopt, cipherKeySetting(), 0);
    auto* list = window.findChild<QComboBox*>(QStringLiteral("pairs"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Reading / Words  (1 run)"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("Maths / Facts  (2 runs)"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("status"))->text(),
              QStringLiteral("record.txt: 3 runs in 3 lines"));
}

TEST(ChartWindow, FitsA1280By800ScreenAndScalesTheChart) {
    // 1280 - 40 and 800 - 60 leave 1240 by 740. On 1920 by 1080 the 1880 by 1020 left are more
    // than the chart needs, and on 640 by 480 the 600 by 420 left are raised to the smallest size.
    EXPECT_EQ(ChartWindow::fittedSize(QSize(1280, 800)), QSize(1240, 740));
    EXPECT_EQ(ChartWindow::fittedSize(QSize(1920, 1080)), QSize(1300, 940));  // the whole chart at its size
    EXPECT_EQ(ChartWindow::fittedSize(QSize(640, 480)), QSize(660, 500));     // never below the smallest

    // Long names and a long status line must not widen the window past such a screen.
    TempFolder t;
    makeFolder(t / "data");
    // Used for both module and unit, so the list entry has more than 300 characters.
    const std::string longName(150, 'M');
    std::string log = chart::testing::dailyLog("Ann", longName, longName, 20400, {{10, 1}, {12, 1}});
    for (int i = 0; i < 40; ++i) log += "a line that is not a record line at all\r\n";
    writeFile(t / "data/record.txt", log);
    ChartWindow window(loadLog(t.path(), false, cipherKeySetting(), {}), std::nullopt, cipherKeySetting(), 0);
    // The layout does not let a window shrink below this hint, so a greater one would push it off
    // the screen whatever size is asked for.
    EXPECT_LE(window.minimumSizeHint().width(), 1240);
    EXPECT_LE(window.minimumSizeHint().height(), 740);

    window.resize(1240, 740);
    window.show();
    // The layout gives the view its real size only while events are handled; the scale read before
    // that would be of an old size.
    QApplication::processEvents();
    auto* view = window.findChild<ChartView*>(QStringLiteral("chart"));
    ASSERT_TRUE(view);
    const double atFit = view->scale();
    // At 0.6 the chart takes 492 of the 740 pixels in height, which leaves ample room for the menu
    // bar, the list and the status line.
    EXPECT_GT(atFit, 0.6);
    // 820 and 1280 are the height and width of the scene; the half pixel allows for rounding.
    EXPECT_LE(820 * atFit, view->height() + 0.5);  // the whole chart in view, kept in proportion
    EXPECT_LE(1280 * atFit, view->width() + 0.5);
    window.resize(900, 620);
    QApplication::processEvents();
    EXPECT_LT(view->scale(), atFit);
    EXPECT_LE(1280 * view->scale(), view->width() + 0.5);
    // A point of the picture stays on the same day and rate at any size.
    const Scene& scene = view->scene();
    // Seven day widths from the left edge is the eighth day line. Two decades below the top the
    // rate is a hundredth of the top's, so the expected 10 stands for a top of 1000.
    QPointF p = view->widgetPointOf(scene.plot.left + 7 * scene.plot.dayWidth, scene.plot.top + 2 * scene.plot.decade);
    auto at = view->chartPointAt(p);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->day, scene.plot.startDay + 7);
    EXPECT_NEAR(at->rate, 10, 0.5);
}

TEST(ChartWindow, FileMenuSavesWhatIsShownAndPrints) {
    DecideCopy learner;
    FakeBoxes boxes;
    ChartWindow window(learner.log(), std::nullopt, cipherKeySetting(), 0);
    // Has to come before the failing save below, whose message would otherwise open a real box and
    // wait for a click.
    window.useBoxes(boxes);
    TempFolder out;
    std::string next;
    // The dialog reads next at the time of the call, by reference, so each step sets the answer
    // and then triggers the action.
    window.useSaveDialog([&](const QString&, const QString&, const QString&) { return next; });

    struct Entry {
        const char* action;
        QKeySequence keys;
        const char* file;
    } entries[] = {
        {"savePng", QKeySequence(QStringLiteral("Ctrl+S")), "chart.png"},
        {"saveSvg", QKeySequence(), "chart.svg"},
        {"savePdf", QKeySequence(), "chart.pdf"},
        {"saveCsv", QKeySequence(), "runs.csv"},
        {"saveCsvBestOfDay", QKeySequence(), "days.csv"},
    };
    for (const Entry& e : entries) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(e.action));
        ASSERT_TRUE(action) << e.action;
        EXPECT_EQ(action->shortcut(), e.keys) << e.action;
        next = out / e.file;
        // The action's slot runs within this call, so the file can be looked for at once.
        action->trigger();
        EXPECT_TRUE(pathExists(next)) << e.action;
    }
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("print"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("quit"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    // The picture has the size of the scene, not that of the view in the window.
    EXPECT_EQ(QImage(QString::fromStdString(out / "chart.png")).size(), QSize(1280, 820));
    EXPECT_NE(readFile(out / "chart.svg").find(">Decision due since Dec 2:</text>"), std::string::npos);
    EXPECT_EQ(chart::testing::pdfPages(QString::fromStdString(out / "chart.pdf")), 1);
    std::string runs = readFile(out / "runs.csv"), days = readFile(out / "days.csv");
    EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 1 + 46);  // header and every run
    EXPECT_EQ(std::count(days.begin(), days.end(), '\n'), 1 + 23);  // header and one row a day
    EXPECT_NE(days.find("2026-12-02,25,3,1,due\r\n"), std::string::npos);
    EXPECT_NE(days.find("2026-11-10,11,5,1,due\r\n"), std::string::npos);

    // Cancel writes nothing; a path that cannot be written is said.
    next.clear();
    window.findChild<QAction*>(QStringLiteral("savePng"))->trigger();
    // An empty path stands for Cancel, which is no failure and so brings no box.
    EXPECT_TRUE(boxes.shown().empty());
    next = out / "no/such/folder/chart.svg";
    window.findChild<QAction*>(QStringLiteral("saveSvg"))->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Cannot write " + next);

    // Print, here to a PDF printer: one page.
    QPrinter printer(QPrinter::HighResolution);
    // A printer that writes PDF needs no device. printOn is called directly because the menu's
    // Print would open a modal dialog and wait.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(out / "printed.pdf"));
    printer.setPageOrientation(QPageLayout::Landscape);
    EXPECT_TRUE(window.printOn(printer));
    EXPECT_EQ(chart::testing::pdfPages(QString::fromStdString(out / "printed.pdf")), 1);
}

TEST(ChartWindow, SaveDialogsOpenInTheLearnersFolderThenInTheLastOneUsed) {
    DecideCopy learner;
    // The learner's folder, given as such or as its data folder.
    for (const std::string& given : {learner.folder.path(), learner.folder / "data"}) {
        // Names the form of the path in a failure message, since both go through the same checks.
        SCOPED_TRACE(given);
        FakeBoxes boxes;
        ChartWindow window(loadLog(given, false, cipherKeySetting(), {}), std::nullopt, cipherKeySetting(), 0);
        window.useBoxes(boxes);
        TempFolder out;
        // Collects the path each dialog is opened with, which is the folder in use then and the
        // suggested name.
        QStringList starts;
        std::string next;
        window.useSaveDialog([&](const QString&, const QString&, const QString& start) {
            starts << start;
            return next;
        });
        auto save = [&](const char* action, const std::string& path) {
            next = path;
            window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        };
        const QString home = QString::fromStdString(learner.folder.path());
        const QString elsewhere = QString::fromStdString(out.path());
        save("savePng", "");                                // Cancel: nothing changes
        save("saveSvg", out / "no/such/folder/chart.svg");  // not written: nor does a failure
        save("savePdf", out / "chart.pdf");
        save("saveCsv", out / "runs.csv");
        save("saveCsvBestOfDay", "");
        // The Cancel and the failed SVG leave the folder alone, so the first three dialogs start
        // in the learner's folder. The PDF is written, which moves the start to its folder for
        // both CSV dialogs, though the first of these changes only the extension and the second is
        // cancelled.
        EXPECT_EQ(starts, (QStringList{home + "/Reading Sight-words.png", home + "/Reading Sight-words.svg",
                                       home + "/Reading Sight-words.pdf", elsewhere + "/Reading Sight-words.csv",
                                       elsewhere + "/Reading Sight-words.csv"}));
        // The one box is for the SVG that could not be written.
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
}

TEST(ChartWindow, RightClickOnADayAddsAPhaseTheChartShows) {
    DecideCopy learner;
    FakeBoxes boxes;
    ChartWindow window(learner.log(), std::nullopt, cipherKeySetting(), 0);
    window.useBoxes(boxes);
    window.resize(1240, 740);
    window.show();
    // Lets the layout settle, as the point of the click is worked out from the size of the view.
    QApplication::processEvents();
    auto* view = window.findChild<ChartView*>(QStringLiteral("chart"));
    ASSERT_TRUE(view);
    const std::string before = readFile(learner.notesPath());

    // A right click on Nov 23 (day line 22) opens the day's menu; "New phase here..." asks the label.
    const Scene& scene = view->scene();
    const int nov23 = dayNumber(2026, 11, 23);
    QPointF at = view->widgetPointOf(scene.plot.left + (nov23 - scene.plot.startDay) * scene.plot.dayWidth,
                                     scene.plot.top + 250);
    QStringList items;
    // Queued before the click: the input box opens inside the menu action, when the test has no
    // other chance to answer.
    boxes.answerInput("Flash cards");
    // The right click below does not return while the menu is open, because the window runs the
    // menu with exec. A timer of zero fires inside the menu's own event loop, where the callback
    // can read the entries and close it; without it the test would hang.
    QTimer::singleShot(0, &window, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) items << a->text();
        // Looked up while the menu is open, but checked only after it is closed: a failed
        // assertion leaves the callback, and a menu still open then would keep the test waiting.
        // The window holds the menu until exec returns, so the action can still be triggered.
        QAction* add = menu->findChild<QAction*>(QStringLiteral("newPhase"));
        menu->close();
        ASSERT_TRUE(add);
        add->trigger();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at.toPoint(), view->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(view, &click);
    // Filled by now, since sending the event returned only after the menu was closed. The first
    // entry is the disabled heading with the date.
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Nov 23, 2026"), QStringLiteral("New phase here..."),
                           QStringLiteral("Set aim here..."), QStringLiteral("Remove phase of Nov 16: Timed practice"),
                           QStringLiteral("Remove aim")}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.last().text.find("starts on Nov 23, 2026"), std::string::npos);
    // The new line goes behind the old ones, which stay byte for byte.
    EXPECT_EQ(readFile(learner.notesPath()), before + "phase\tReading\tSight-words\t2026-11-23\tFlash cards\r\n");
    EXPECT_TRUE(sceneHasText(*view, "Flash cards"));
    // The phase appears twice in the scene, once by its label alone and once with its date.
    EXPECT_TRUE(sceneHasText(*view, "Nov 23: Flash cards"));

    // The menu's other entries: remove the first phase, set a new aim, remove it again.
    ChartPoint dec18{dayNumber(2026, 12, 18), 44.6};
    auto trigger = [&](const char* name) {
        // A fresh menu for each step, as its entries follow the notes: a removed phase has no
        // entry in the next one. It is not run with exec, so no timer is needed.
        auto menu = window.menuAt(dec18);
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        a->trigger();
    };
    // The action's name ends in the ISO date of the phase, which tells several phases apart.
    trigger("removePhase_2026-11-16");
    EXPECT_FALSE(sceneHasText(*view, "Timed practice"));
    boxes.answerInput("45");
    trigger("setAim");
    // The new aim takes the place of the old one instead of adding a second line, and the line of
    // the Nov 16 phase is gone.
    EXPECT_EQ(readFile(learner.notesPath()),
              "aim\tReading\tSight-words\t45\t2026-12-18\r\nphase\tReading\tSight-words\t2026-11-23\tFlash cards\r\n");
    EXPECT_TRUE(sceneHasText(*view, "Aim 45"));
    EXPECT_EQ(boxes.last().text, "Right per minute to reach by Dec 18, 2026:");
    boxes.answerInput("lots");
    trigger("setAim");
    EXPECT_EQ(boxes.last().text, "\"lots\" is no rate: give a number above 0, as 40 or 2.5.");
    // A rate the notes could not read back is refused as on the command line; the aim stays.
    const std::string withAim = readFile(learner.notesPath());
    // Twenty nines read as a number, but one above the greatest rate the notes take, so the
    // message differs from that for "lots".
    boxes.answerInput("99999999999999999999");
    trigger("setAim");
    EXPECT_EQ(boxes.last().text,
              "The chart notes cannot hold the rate 99999999999999999999: give one from 0.0001 to 999999999999999, "
              "with at most 15 significant digits.");
    // Called without the input box, so the check in setAim itself has to refuse it. The rate is a
    // number here and not typed text, hence the form 1E+20.
    EXPECT_FALSE(window.setAim(1e20, dec18.day));
    EXPECT_EQ(boxes.last().text,
              "The chart notes cannot hold the rate 1E+20: give one from 0.0001 to 999999999999999, with at most 15 "
              "significant digits.");
    EXPECT_EQ(readFile(learner.notesPath()), withAim);
    EXPECT_TRUE(sceneHasText(*view, "Aim 45"));
    boxes.answerInput("");  // Cancel
    trigger("newPhase");
    trigger("removeAim");
    EXPECT_EQ(readFile(learner.notesPath()), "phase\tReading\tSight-words\t2026-11-23\tFlash cards\r\n");
    EXPECT_FALSE(sceneHasText(*view, "Aim 45"));
    // Five answers were queued, the last an empty one; a box that did not open would leave one
    // over.
    EXPECT_TRUE(boxes.scriptUsedUp());
}

TEST(ChartWindow, ANoteThatCannotBeWrittenIsSaidAndNothingChanges) {
    DecideCopy learner;
    FakeBoxes boxes;
    PosixDisk real;
    // Passes its work on to the real disk except for the fault set below.
    FaultyDisk disk(real);
    FaultyDisk::Fault full;
    full.op = DiskOp::WriteLine;
    full.number = 61;
    disk.fail(full);
    ChartWindow window(learner.log(), std::nullopt, cipherKeySetting(), 0);
    window.useBoxes(boxes);
    // Set before addPhase, which writes through the disk the window holds at that moment.
    window.useDisk(disk);
    auto* view = window.findChild<ChartView*>(QStringLiteral("chart"));
    const std::string before = readFile(learner.notesPath());
    EXPECT_FALSE(window.addPhase(dayNumber(2026, 11, 30), "Flash cards"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Cannot write " + learner.notesPath() + ": Disk full (error 61).");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Critical);
    // The failed write must leave the old file whole, not cut short or empty.
    EXPECT_EQ(readFile(learner.notesPath()), before);
    // The chart must agree with the file, so the phase that was not saved is not shown either.
    EXPECT_FALSE(sceneHasText(*view, "Flash cards"));

    // A label with a tab could not be read back: refused before anything is written.
    EXPECT_FALSE(window.addPhase(dayNumber(2026, 11, 30), "Flash\tcards"));
    EXPECT_EQ(boxes.last().text, "The name of the phase holds a tab, which chart.txt cannot hold.");
    EXPECT_EQ(readFile(learner.notesPath()), before);

    // Notes written meanwhile by another window or a script are kept.
    writeFile(learner.notesPath(), before + "a line a teacher typed\r\n");
    // Takes the fault out of the way, so that this attempt can be written.
    window.useDisk(real);
    EXPECT_TRUE(window.addPhase(dayNumber(2026, 11, 30), "Flash cards"));
    // The teacher's line was not there when the window loaded its log. It survives because the
    // window reads the notes again before it adds the phase.
    EXPECT_EQ(readFile(learner.notesPath()),
              before + "a line a teacher typed\r\nphase\tReading\tSight-words\t2026-11-30\tFlash cards\r\n");
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    // The typed line is the third of the file, behind the aim and the phase of the fixture.
    EXPECT_TRUE(status->text().contains(QStringLiteral("chart.txt: 1 line not read, kept as it is (3)")))
        << status->text().toStdString();
}

TEST(ChartWindow, CtrlPlusGrowsItsTextAndTheWindowTogether) {
    TempFolder t;
    makeFolder(t / "data");
    writeFile(t / "data/record.txt", chart::testing::dailyLog("Ann", "Grammar", "Commas", 20400, {{10, 1}, {12, 1}}));
    ChartWindow window(loadLog(t.path(), false, cipherKeySetting(), {}), std::nullopt, cipherKeySetting(), 0);
    window.resize(900, 620);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_TRUE(status);
    const double points = status->font().pointSizeF();
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(status->font().pointSizeF(), points * 1.25);
    EXPECT_EQ(window.size(), QSize(1125, 775));
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(status->font().pointSizeF(), points);
    EXPECT_EQ(window.size(), QSize(900, 620));
}
