#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "ClassSample.h"
#include "SampleLog.h"
#include "chart/view/ClassWindow.h"
#include "platform/qt/QtText.h"
#include "platform/testing/TempFolder.h"

using namespace chart;

namespace {
const std::string kKey = "VTR";

QString cell(const QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}
int columnOf(const char* name) {
    const std::vector<std::string>& columns = classColumns();
    return static_cast<int>(std::find(columns.begin(), columns.end(), name) - columns.begin());
}
}  // namespace

TEST(ClassWindow, ShowsEveryRowSortsAndOpensALearnersChart) {
    TempFolder t;
    chart::testing::writeClassFolder(t.path(), 30, kKey);
    ClassSource source{t.path(), std::nullopt, kKey, 0, false};
    ClassWindow window(source, loadClass(t.path(), std::nullopt, kKey, 0, false));
    window.resize(1240, 740);
    window.show();
    QApplication::processEvents();
    QTableView* view = window.tableView();
    ASSERT_EQ(view->objectName(), QStringLiteral("learners"));
    const ClassTable& table = window.table();
    ASSERT_EQ(view->model()->rowCount(), static_cast<int>(table.rows.size()));
    ASSERT_EQ(view->model()->columnCount(), static_cast<int>(classColumns().size()));
    // Headers of two words or more in two lines, so that columns of numbers stay narrow.
    EXPECT_EQ(view->model()->headerData(columnOf("Decision due"), Qt::Horizontal).toString(),
              QStringLiteral("Decision\ndue"));
    EXPECT_EQ(view->model()->headerData(columnOf("Right per minute"), Qt::Horizontal).toString(),
              QStringLiteral("Right per\nminute"));
    EXPECT_EQ(view->model()->headerData(columnOf("Learner"), Qt::Horizontal).toString(), QStringLiteral("Learner"));
    // At first in the table's order, each cell as the CSV has it; the folder without the
    // learner's name it would repeat ("4a" for 4a/Learner 01), and whole in its tool tip.
    const int folder = columnOf("Folder");
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const ClassRow& row = table.rows[static_cast<std::size_t>(r)];
        std::vector<std::string> cells = classCells(row);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            if (c != folder) {
                EXPECT_EQ(cell(view, r, c), qtText(cells[static_cast<std::size_t>(c)])) << r << "," << c;
            }
        EXPECT_EQ(cell(view, r, folder), QString::fromStdString(row.folder.relative.substr(0, 2))) << r;
        EXPECT_EQ(view->model()->index(r, folder).data(Qt::ToolTipRole).toString(),
                  QString::fromStdString(row.folder.relative));
    }
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    EXPECT_EQ(status->text(), QStringLiteral("30 learners, 36 rows, 12 decisions due"));

    // A click on a header sorts by it, numbers as numbers: 3 runs before 14 and 20.
    const int runs = columnOf("Runs");
    QHeaderView* header = view->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(runs) + 5, header->height() / 2));
    for (int r = 1; r < view->model()->rowCount(); ++r)
        EXPECT_LE(cell(view, r - 1, runs).toInt(), cell(view, r, runs).toInt());
    EXPECT_EQ(cell(view, 0, runs), QStringLiteral("3"));
    // By the decision: the rows with one come first, by date; the empty ones last.
    const int due = columnOf("Decision due");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(due) + 5, header->height() / 2));
    for (int r = 0; r < 12; ++r) EXPECT_FALSE(cell(view, r, due).isEmpty()) << r;
    for (int r = 12; r < view->model()->rowCount(); ++r) EXPECT_TRUE(cell(view, r, due).isEmpty()) << r;
    for (int r = 1; r < 12; ++r) EXPECT_LE(cell(view, r - 1, due), cell(view, r, due));

    // A double click on the first row (sorted) opens that learner's chart of that pair.
    const int first = window.tableRowOf(0);
    ASSERT_GE(first, 0);
    const ClassRow& row = table.rows[static_cast<std::size_t>(first)];
    EXPECT_EQ(view->model()->index(0, folder).data(Qt::ToolTipRole).toString(),
              QString::fromStdString(row.folder.relative));
    QRect rect = view->visualRect(view->model()->index(0, 0));
    // A double click is a press, a release and the second press, as a real mouse sends them.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QList<ChartWindow*> charts = window.findChildren<ChartWindow*>();
    ASSERT_EQ(charts.size(), 1);
    ChartWindow* chart = charts.front();
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(chart->isWindow());
    const Pair& shown = chart->pairs().at(static_cast<std::size_t>(chart->currentPair()));
    EXPECT_EQ(shown.module, row.module);
    EXPECT_EQ(shown.unit, row.unit);
    EXPECT_EQ(chart->log().path, row.folder.path + "/data/" + (first % 6 == 5 ? "record.enc" : "record.txt"));
    chart->close();
}

TEST(ClassWindow, SavesTheTableAndReadsTheFolderAgain) {
    TempFolder t;
    chart::testing::writeClassFolder(t.path(), 4, kKey);
    ClassWindow window(ClassSource{t.path(), std::nullopt, kKey, 0, false},
                       loadClass(t.path(), std::nullopt, kKey, 0, false));
    TempFolder out;
    QStringList starts;
    window.useSaveDialog([&](const QString&, const QString&, const QString& start) {
        starts << start;
        return out / "class.csv";
    });
    auto* save = window.findChild<QAction*>(QStringLiteral("saveCsv"));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    save->trigger();
    EXPECT_EQ(readFile(out / "class.csv"), classCsv(window.table()));
    // The dialog opens in the class folder, then in the folder last saved in.
    save->trigger();
    EXPECT_EQ(starts,
              (QStringList{QString::fromStdString(t / "class.csv"), QString::fromStdString(out / "class.csv")}));
    EXPECT_EQ(window.tableView()->model()->rowCount(), 4);

    // A learner's folder copied in meanwhile shows after reading again.
    makeFolder(t / "4c");
    makeFolder(t / "4c/New");
    makeFolder(t / "4c/New/data");
    writeFile(t / "4c/New/data/record.txt", chart::testing::dailyLog("New", "Reading", "Words", 20400, {{5, 1}}));
    window.findChild<QAction*>(QStringLiteral("reload"))->trigger();
    EXPECT_EQ(window.tableView()->model()->rowCount(), 5);
    EXPECT_EQ(cell(window.tableView(), 4, 0), QStringLiteral("New"));
}

TEST(ClassWindow, OpensAtTheTablesSizeWithEveryColumnWholeOnA1280By800Screen) {
    std::vector<std::string> longNames;
    for (int i = 1; i <= 30; ++i) longNames.push_back("Maximilian Vandenberg-Okafor " + std::to_string(i));
    struct Case {
        const char* what;
        int learners;
        std::vector<std::string> names;
        bool rowsScroll;
    } cases[] = {
        {"a small class: the window as small as its table", 4, {}, false},
        {"30 learners with long names: the rows scroll, the columns all show", 30, longNames, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        chart::testing::writeClassFolder(t.path(), c.learners, kKey, c.names);
        ClassWindow window(ClassSource{t.path(), std::nullopt, kKey, 0, false},
                           loadClass(t.path(), std::nullopt, kKey, 0, false));
        window.fitTo(QSize(1280, 800));
        window.show();
        QApplication::processEvents();
        // Within the screen, with room for the window manager's frame.
        EXPECT_LE(window.width(), 1240);
        EXPECT_LE(window.height(), 740);
        QTableView* view = window.tableView();
        const QAbstractItemView* cells = view;  // where the width its cells ask for is public
        QHeaderView* header = view->horizontalHeader();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), c.rowsScroll);
        // Every column as wide as its header and its cells, the last one inside the view.
        const int last = header->count() - 1;
        for (int col = 0; col <= last; ++col) {
            EXPECT_GE(header->sectionSize(col), header->sectionSizeHint(col)) << col;
            EXPECT_GE(header->sectionSize(col), cells->sizeHintForColumn(col)) << col;
        }
        EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), view->viewport()->width());
        if (!c.rowsScroll) {
            // No more room than the table takes: no empty rows below it, no wide last column.
            EXPECT_LE(view->viewport()->height() - view->verticalHeader()->length(), view->rowHeight(0));
            EXPECT_LE(header->sectionSize(last) - header->sectionSizeHint(last), 40);
        } else {
            EXPECT_GT(window.height(), 700);  // as tall as the screen has room for
        }
        QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
        EXPECT_TRUE(window.grab().save(QStringLiteral(VANTARO_RENDER_DIR "/chart-class-%1.png").arg(c.learners)));
    }
}

// The class folder that the README's picture of the class view shows (scripts/render-chart-images.sh
// takes it from the render folder).
TEST(ChartDocImages, ClassFolderForThePicture) {
    const std::string folder = std::string(VANTARO_RENDER_DIR) + "/chart-docs/class";
    std::filesystem::remove_all(folder);
    const std::vector<std::string> names = {"Amira", "Ben",  "Chloe", "Dev",   "Elif", "Finn",
                                            "Grace", "Hugo", "Isla",  "Jonas", "Kaya", "Leo"};
    auto expected = chart::testing::writeClassFolder(folder, static_cast<int>(names.size()), kKey, names);
    ClassTable table = loadClass(folder, std::nullopt, kKey, 0, false);
    EXPECT_EQ(table.learners, names.size());
    EXPECT_EQ(table.rows.size(), expected.size());
}

TEST(ClassWindow, CtrlPlusGrowsTheTextTheColumnsAndTheWindowAndCtrlZeroGivesThemBack) {
    TempFolder t;
    chart::testing::writeClassFolder(t.path(), 5, kKey);
    ClassWindow window(ClassSource{t.path(), std::nullopt, kKey, 0, false},
                       loadClass(t.path(), std::nullopt, kKey, 0, false));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView* view = window.tableView();
    const QSize size = window.size();
    const double points = view->font().pointSizeF();
    const int column = view->columnWidth(1);
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->font().pointSizeF(), points * 1.5);
    EXPECT_GT(view->columnWidth(1), column);  // measured again for the larger text
    EXPECT_EQ(window.size(), QSize(qRound(size.width() * 1.5), qRound(size.height() * 1.5)));
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->font().pointSizeF(), points);
    EXPECT_EQ(window.size(), size);
}
