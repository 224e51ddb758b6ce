#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include "chart/logic/Content.h"
#include "chart/logic/Document.h"
#include "chart/logic/FrameView.h"
#include "chart/logic/HardestFrames.h"
#include "chart/view/ChartWindow.h"
#include "chart/view/ClassWindow.h"
#include "chart/view/FrameTableWindow.h"
#include "platform/qt/QtText.h"
#include "platform/testing/TempFolder.h"

using namespace chart;

namespace {

const std::string kKey = "VTR";
const std::string kFixture = std::string(VANTARO_FIXTURES) + "/frames";

QStringList column(const QTableView* view, int c) {
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, c).data().toString();
    return out;
}

void trigger(QWidget& window, const char* action) {
    auto* a = window.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_TRUE(a) << action;
    a->trigger();
}

}  // namespace

TEST(FrameWindow, TheChartOpensItsUnitsFrameTableHardestFirstAndSortable) {
    ContentInfo content = readContent(kFixture + "/content", kKey);
    ChartWindow chart(loadLog(kFixture + "/learner", false, kKey, content.known), content, kKey, 0);
    chart.show();
    auto* open = chart.findChild<QAction*>(QStringLiteral("showFrames"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    FrameTableWindow* window = chart.showFrames();
    ASSERT_TRUE(window);
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantaro chart: frames of Maths / Add"));
    QTableView* view = window->tableView();
    EXPECT_EQ(view->objectName(), QStringLiteral("frames"));
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Frames of Maths / Add, hardest first"));
    EXPECT_TRUE(view->hasFocus() || !QApplication::focusWidget());  // focus goes to the table once shown

    // The cells as the table of the logic has them, hardest first.
    const FrameReport report = loadFrameTable(kFixture + "/learner", "Maths", "Add", content, kKey);
    ASSERT_EQ(view->model()->rowCount(), static_cast<int>(report.rows.size()));
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const std::vector<std::string> cells = frameCells(report.rows[static_cast<std::size_t>(r)]);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            EXPECT_EQ(view->model()->index(r, c).data().toString(), qtText(cells[static_cast<std::size_t>(c)]))
                << r << "," << c;
    }
    EXPECT_EQ(column(view, 0), (QStringList{"3", "4", "1", "2"}));
    // "fluent" in the chart's green, bold.
    const QModelIndex fluent = view->model()->index(2, 8);
    EXPECT_EQ(fluent.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 140, 70));
    EXPECT_TRUE(fluent.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(view->model()->index(0, 8).data(Qt::ForegroundRole).isValid());
    auto* summary = window->findChild<QLabel*>(QStringLiteral("summary"));
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->text().contains(QStringLiteral("1 frame changed its text")));
    EXPECT_FALSE(summary->accessibleName().isEmpty());

    // A header's click sorts by it, numbers as numbers; the menu's keys do the same.
    QHeaderView* header = view->horizontalHeader();
    const int timings = 2, median = 6;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(timings) + 5, header->height() / 2));
    EXPECT_EQ(column(view, timings), (QStringList{"0", "2", "3", "4"}));
    trigger(*window, "sortBy_6");  // Ctrl+7: the median, the frame never timed last
    EXPECT_EQ(column(view, median), (QStringList{"2.25", "2.4", "3", ""}));
    trigger(*window, "sortBy_6");  // again: the other way
    EXPECT_EQ(column(view, median), (QStringList{"", "3", "2.4", "2.25"}));
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("sortBy_6"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_7));
    trigger(*window, "sortBy_1");  // by the question
    EXPECT_EQ(column(view, 1), (QStringList{"2 + 3", "4 + 4", "6 + 1", "=1+1"}));
    trigger(*window, "sortHardest");
    EXPECT_EQ(column(view, 0), (QStringList{"3", "4", "1", "2"}));

    // Saved, the CSV is the headless one.
    TempFolder t;
    ASSERT_TRUE(window->saveCsv(t / "frames.csv"));
    EXPECT_EQ(readFile(t / "frames.csv"), frameCsv(report));

    QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(VANTARO_RENDER_DIR "/chart-frames.png")));
    trigger(*window, "close");
}

TEST(FrameWindow, TheClassViewOpensTheHardestFrames) {
    TempFolder t;
    for (const char* f : {"class", "class/Ann", "class/Ann/data", "class/Ben", "class/Ben/data"}) makeFolder(t / f);
    writeFile(t / "class/Ann/data/record.txt", readFile(kFixture + "/learner/data/record.txt"));
    writeFile(t / "class/Ann/data/frames.txt", readFile(kFixture + "/learner/data/frames.txt"));
    writeFile(t / "class/Ben/data/record.txt", readFile(kFixture + "/learner/data/record.txt"));
    writeFile(t / "class/Ben/data/frames.txt",
              "2026-12-10\t09:00:00\tMaths\tAdd\tT\t2\t0000bbbc\tW\t2000\t500\r\n"
              "2026-12-10\t09:00:00\tMaths\tAdd\tT\t1\t0000aaaa\tW\t2000\t500\r\n");
    ContentInfo content = readContent(kFixture + "/content", kKey);
    ClassWindow classes(ClassSource{t / "class", content, kKey, 0, false},
                        loadClass(t / "class", content, kKey, 0, false));
    classes.show();
    EXPECT_EQ(classes.findChild<QAction*>(QStringLiteral("showHardest"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_H));
    FrameTableWindow* window = classes.showHardestFrames();
    ASSERT_TRUE(window);
    QTableView* view = window->tableView();
    EXPECT_EQ(view->objectName(), QStringLiteral("hardestFrames"));
    EXPECT_FALSE(view->accessibleName().isEmpty());
    // Ann missed frame 1 once and frame 2 twice under its old text; Ben frame 1 and frame 2 under
    // its new one. Frame 1: 2 wrong by 2 learners, before frame 2's old text (2 by 1 learner).
    // Ann's miss in Sub, a unit the content does not list, comes after Add's.
    EXPECT_EQ(column(view, 1), (QStringList{"Add", "Add", "Add", "Sub"}));
    EXPECT_EQ(column(view, 3), (QStringList{"1", "2", "2", "1"}));
    EXPECT_EQ(column(view, 5), (QStringList{"2", "2", "1", "1"}));
    EXPECT_EQ(column(view, 6), (QStringList{"2", "1", "1", "1"}));
    EXPECT_EQ(column(view, 4), (QStringList{"2 + 3", "4 + 4", "4 + 4", "(unit file not read)"}));
    EXPECT_EQ(column(view, 7), (QStringList{"0000aaaa", "0000bbbb", "0000bbbc", "0000dddd"}));
    ASSERT_TRUE(window->saveCsv(t / "hardest.csv"));
    EXPECT_EQ(readFile(t / "hardest.csv"), hardestCsv(loadHardestFrames(t / "class", content, kKey)));
}

// A learner's frame log for the README's picture of the frame table: ten timings of the sevens
// over two weeks, some error practice, and one frame whose text was mended halfway.
TEST(ChartDocImages, FramesForThePicture) {
    const std::string folder = std::string(VANTARO_RENDER_DIR) + "/chart-docs/frames";
    std::filesystem::remove_all(folder);
    for (const char* f : {"", "/content", "/content/Maths", "/learner", "/learner/data"}) makeFolder(folder + f);
    writeFile(folder + "/content/modules.txt", "Maths\r\n");
    writeFile(folder + "/content/Maths/units.txt", "Sevens\r\n");
    std::string unit = "30 a minute\r\n";
    for (int f = 1; f <= 12; ++f)
        unit += "id\r\n7 x " + std::to_string(f) + " =\r\nans\r\n" + std::to_string(7 * f) + "\r\n";
    writeFile(folder + "/content/Maths/Sevens.txt", unit + "id\r\n");
    // How slow and how often wrong each fact is at first: 7 x 7, 7 x 8, 7 x 6 and 7 x 12 the hardest.
    const int slowMs[13] = {0, 900, 1100, 1500, 1400, 1000, 2600, 3400, 3600, 1700, 800, 1300, 2900};
    const char* days[] = {"2026-11-30", "2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04",
                          "2026-12-07", "2026-12-08", "2026-12-09", "2026-12-10", "2026-12-11"};
    const char* weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Mon", "Tue", "Wed", "Thu", "Fri"};
    std::string frames, record;
    for (int run = 0; run < 10; ++run) {
        int right = 0, wrong = 0;
        std::string practice;
        for (int f = 1; f <= 12; ++f) {
            const long long ms = slowMs[f] * (100 - 5 * run) / 100 + 37 * ((f * 7 + run * 3) % 9);
            const bool isWrong = ms > 2600 && (f + run) % 3 != 0;
            const std::string print = f == 9 && run >= 5 ? "5e1a9c07" : "7a0c" + std::to_string(1000 + f * 7);
            frames += std::string(days[run]) + "\t09:00:00\tMaths\tSevens\tT\t" + std::to_string(f) + "\t" + print +
                      "\t" + (isWrong ? "W" : "R") + "\t" + std::to_string(ms) + "\t" + std::to_string(400 + 9 * f) +
                      "\r\n";
            (isWrong ? wrong : right)++;
            if (isWrong)
                practice += std::string(days[run]) + "\t09:02:00\tMaths\tSevens\tP\t" + std::to_string(f) + "\t" +
                            print + "\tR\t" + std::to_string(ms - 500) + "\t350\r\n";
        }
        frames += practice;
        record += std::string("Ann-") + weekdays[run] + "-" + std::string(days[run]).substr(5, 2) + "-" +
                  std::string(days[run]).substr(8, 2) + "-2026-09:00:00-Maths-Sevens-0-" + std::to_string(right * 2) +
                  "-" + std::to_string(wrong * 2) + "-0-.5\r\n";
    }
    writeFile(folder + "/learner/data/frames.txt", frames);
    writeFile(folder + "/learner/data/record.txt", record);
    ContentInfo content = readContent(folder + "/content", kKey);
    FrameReport report = loadFrameTable(folder + "/learner", "Maths", "Sevens", content, kKey);
    ASSERT_TRUE(report.log);
    EXPECT_EQ(report.log->skipped, 0u);
    EXPECT_EQ(report.rows.size(), 12u);
    EXPECT_EQ(report.changed, 1u);
    LoadedLog log = loadLog(folder + "/learner", false, kKey, content.known);
    EXPECT_EQ(log.data.runs, 10u);
    EXPECT_EQ(log.data.skipped, 0u);
}

TEST(FrameWindow, ByKeyboardAlone) {
    ContentInfo content = readContent(kFixture + "/content", kKey);
    ChartWindow chart(loadLog(kFixture + "/learner", false, kKey, content.known), content, kKey, 0);
    chart.show();
    chart.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
    QTest::keyClick(&chart, Qt::Key_F, Qt::ControlModifier);
    auto* window = chart.findChild<FrameTableWindow*>();
    ASSERT_TRUE(window);
    // What a window manager does with a new window: it takes the keyboard.
    QTest::qWait(50);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::qWait(50);
    QTableView* view = window->tableView();
    EXPECT_EQ(QApplication::focusWidget(), view)
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString() << " active "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
    QTest::keyClick(view, Qt::Key_3, Qt::ControlModifier);  // by Timings
    EXPECT_EQ(column(view, 2), (QStringList{"0", "2", "3", "4"}));
    QTest::keyClick(view, Qt::Key_3, Qt::ControlModifier);  // the other way
    EXPECT_EQ(column(view, 2), (QStringList{"4", "3", "2", "0"}));
    QTest::keyClick(view, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(column(view, 0), (QStringList{"3", "4", "1", "2"}));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().row(), 1);
    // Escape closes it, and a closed frame window is deleted.
    const QPointer<FrameTableWindow> closing(window);
    QTest::keyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(closing.isNull() || !closing->isVisible());
}
