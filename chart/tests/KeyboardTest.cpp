// The chart and the class table by keyboard alone: Tab through the window, the cross on the plot
// moved by the arrows and the day's menu opened with the menu key, Return on a row of the table.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ClassSample.h"
#include "chart/logic/Content.h"
#include "chart/logic/Document.h"
#include "chart/logic/Facts.h"
#include "chart/view/ChartWindow.h"
#include "chart/view/ClassWindow.h"
#include "core/Settings.h"
#include "platform/testing/TempFolder.h"

using namespace chart;

namespace {

struct SampleChart {
    ContentInfo content = readContent(std::string(VANTARO_FIXTURES) + "/content", cipherKeySetting());
    LoadedLog log = loadLog(std::string(VANTARO_FIXTURES) + "/sample", false, cipherKeySetting(), content.known);
    ChartWindow window{log, content, cipherKeySetting(), 0};
    ChartView* view = window.findChild<ChartView*>(QStringLiteral("chart"));

    SampleChart() {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

QString focusedName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<nothing>");
}

}  // namespace

TEST(ChartKeyboard, TabGoesFromThePairsToTheChartAndBothHaveNames) {
    SampleChart c;
    ASSERT_NE(c.view, nullptr);
    auto* pairs = c.window.findChild<QComboBox*>(QStringLiteral("pairs"));
    pairs->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(pairs, Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "chart");
    QTest::keyClick(c.view, Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "pairs");
    // The list is named by the pair it shows; its caption's access key reaches it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(pairs)->text(QAccessible::Name), pairs->currentText());
    EXPECT_FALSE(pairs->currentText().isEmpty());
    c.view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&c.window, Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(focusedName(), "pairs");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c.view)->text(QAccessible::Name), "Chart");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c.view)->role(), QAccessible::Chart);
}

TEST(ChartKeyboard, ArrowsMoveTheCrossAndTheMenuKeyAsksForThatDaysMenu) {
    SampleChart c;
    c.view->setFocus(Qt::TabFocusReason);
    const int first = c.view->scene().plot.startDay;
    EXPECT_EQ(c.view->cursor().day, first);
    EXPECT_DOUBLE_EQ(c.view->cursor().rate, 1);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int day;  // from the first
        double rate;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1, 1},
        {Qt::Key_Right, Qt::ShiftModifier, 8, 1},
        {Qt::Key_Up, Qt::NoModifier, 8, 2},
        {Qt::Key_Up, Qt::ShiftModifier, 8, 20},
        {Qt::Key_Down, Qt::NoModifier, 8, 10},
        {Qt::Key_Left, Qt::NoModifier, 7, 10},
        {Qt::Key_Home, Qt::NoModifier, 0, 10},
        {Qt::Key_Left, Qt::NoModifier, 0, 10},  // not before the first day
        {Qt::Key_End, Qt::NoModifier, kChartDays, 10},
        {Qt::Key_Right, Qt::NoModifier, kChartDays, 10},
        {Qt::Key_Up, Qt::ShiftModifier, kChartDays, 100},
        {Qt::Key_Up, Qt::ShiftModifier, kChartDays, 1000},
        {Qt::Key_Up, Qt::NoModifier, kChartDays, 1000},  // not above the top of the plot
    };
    for (const auto& s : steps) {
        QTest::keyClick(c.view, s.key, s.modifiers);
        EXPECT_EQ(c.view->cursor().day - first, s.day) << s.key;
        EXPECT_NEAR(c.view->cursor().rate, s.rate, 1e-9) << s.key;
    }
    EXPECT_TRUE(c.view->accessibleDescription().startsWith(QStringLiteral("Day %1, 1e+03 a minute").arg(kChartDays)))
        << c.view->accessibleDescription().toStdString();

    QTest::keyClick(c.view, Qt::Key_Home);  // the first day, the rate kept
    std::vector<ChartPoint> asked;
    QObject::connect(c.view, &ChartView::menuRequested, c.view, [&](ChartPoint at, QPoint) { asked.push_back(at); });
    // The window's own handler opens the menu and waits in it; the menu's own keys close it.
    QTimer::singleShot(200, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QTest::keyClick(c.view, Qt::Key_Menu);
    QTimer::singleShot(200, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QTest::keyClick(c.view, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(asked.size(), 2u);
    for (const ChartPoint& at : asked) {
        EXPECT_EQ(at.day, first);
        EXPECT_NEAR(at.rate, 1000, 1e-9);
    }
}

TEST(ClassKeyboard, ReturnOnARowOpensThatLearnersChartAndTabDoesNotWalkTheCells) {
    TempFolder t;
    chart::testing::writeClassFolder(t.path(), 6, "VTR");
    ClassWindow window(ClassSource{t.path(), std::nullopt, "VTR", 0, false},
                       loadClass(t.path(), std::nullopt, "VTR", 0, false));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView* view = window.tableView();
    view->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name), "Learners");
    // Every cell reads with its column's name, an empty one as none.
    for (int r = 0; r < view->model()->rowCount(); ++r)
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex cell = view->model()->index(r, c);
            // The header may stand on two lines; read, it is one.
            const QString header = view->model()->headerData(c, Qt::Horizontal).toString().replace('\n', ' ');
            const QString shown = cell.data().toString();
            EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(),
                      header + ": " + (shown.isEmpty() ? QStringLiteral("none") : shown));
        }
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().row(), 1);
    QTest::keyClick(view, Qt::Key_Return);
    QList<ChartWindow*> charts = window.findChildren<ChartWindow*>();
    ASSERT_EQ(charts.size(), 1);
    const ClassRow& row = window.table().rows[static_cast<std::size_t>(window.tableRowOf(1))];
    const Pair& shown = charts.front()->pairs().at(static_cast<std::size_t>(charts.front()->currentPair()));
    EXPECT_EQ(shown.module, row.module);
    EXPECT_EQ(shown.unit, row.unit);
    charts.front()->close();

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus(Qt::TabFocusReason);
    const QModelIndex current = view->currentIndex();
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->currentIndex(), current) << "Tab went from cell to cell";
}
