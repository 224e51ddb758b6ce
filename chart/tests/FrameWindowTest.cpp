#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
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
