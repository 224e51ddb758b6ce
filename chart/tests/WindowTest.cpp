#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>

#include "chart/logic/Content.h"
#include "chart/logic/Document.h"
#include "chart/view/ChartWindow.h"
#include "core/Settings.h"

using namespace chart;

TEST(ChartWindow, ListsThePairsAndChartsTheChosenOne) {
    ContentInfo content = readContent(std::string(VANTARO_FIXTURES) + "/content", cipherKeySetting());
    LoadedLog log = loadLog(std::string(VANTARO_FIXTURES) + "/sample", false, cipherKeySetting(), content.known);
    ChartWindow window(log, content, cipherKeySetting(), 0);
    window.show();
    auto* list = window.findChild<QComboBox*>(QStringLiteral("pairs"));
    auto* view = window.findChild<ChartView*>(QStringLiteral("chart"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_TRUE(list && view && status);
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->itemText(0).startsWith(QStringLiteral("Grammar / Commas")));
    EXPECT_TRUE(list->itemText(1).startsWith(QStringLiteral("Maths / Times-tables")));
    EXPECT_TRUE(status->text().contains(QStringLiteral("1 line skipped")));

    auto title = [&] {
        for (const Shape& s : view->scene().shapes)
            if (s.kind == Shape::Kind::Text && s.text.rfind("Module:", 0) == 0) return s.text;
        return std::string();
    };
    EXPECT_EQ(title(), "Module: Grammar     Unit: Commas     Learner: Mary-Jane");
    list->setCurrentIndex(1);
    EXPECT_EQ(title(), "Module: Maths     Unit: Times-tables     Learner: Mary-Jane");

    QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
    window.resize(1300, 900);
    EXPECT_TRUE(window.grab().save(QStringLiteral(VANTARO_RENDER_DIR "/chart-window.png")));
}
