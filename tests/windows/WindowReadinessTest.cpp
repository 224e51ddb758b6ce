// What the windows make ahead and give back: the unit start's windows are ready before the first
// unit is chosen, and a hidden window keeps no image of itself unless the unit start shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QPushButton>
#include <QTest>

#include "drill/window/Fluency.h"
#include "platform/testing/TempFolder.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Form3.h"
#include "screens/Screens.h"
#include "tests/support/TestWorld.h"

namespace {

class WindowReadinessTest : public ::testing::Test, protected TestWorld {
protected:
    Screens screens{m};

    void SetUp() override {
        makeFolder(dir / "content/Grammar");
        makeFolder(dir / "data");
        writeFile(dir / "content/Grammar/units.txt", "Unit 1\r\n");
        writeFile(dir / "data/user.txt", "Ann\r\n 5 \r\n");
        m.s.contentfolder = dir / "content";
        m.s.datafolder = dir.path() + "/";
        m.s.modulenames[0] = "Grammar";
        m.s.modulenum = 0;
        m.s.unitext = ".txt";
        m.s.username = "Ann";
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }

    // Shown, painted, and the turns of the event loop after it taken.
    static void showAndSettle(QWidget& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static bool hasImage(QWidget& window) {
        return window.backingStore() && window.backingStore()->size() == window.size();
    }
};

TEST_F(WindowReadinessTest, TheUnitStartsWindowsAreReadyOnceThePracticeScreenHasPainted) {
    Form2& practice = screens.form2();
    practice.Init();
    EXPECT_FALSE(screens.form3Loaded());
    EXPECT_FALSE(screens.fluencyLoaded());

    showAndSettle(practice);
    ASSERT_TRUE(screens.form3Loaded());
    ASSERT_TRUE(screens.fluencyLoaded());
    for (QWidget* window : {static_cast<QWidget*>(&screens.form3()), static_cast<QWidget*>(&screens.fluency())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->isVisible());  // made ready, not shown
        EXPECT_TRUE(window->testAttribute(Qt::WA_WState_Created));
        EXPECT_TRUE(window->testAttribute(Qt::WA_WState_Polished));
    }
    // Made once: showing the practice screen again makes nothing anew.
    Fluency* drillWindow = &screens.fluency();
    practice.hide();
    showAndSettle(practice);
    EXPECT_EQ(&screens.fluency(), drillWindow);
}

TEST_F(WindowReadinessTest, AClickBeforeThePracticeScreenPaintsLoadsTheWindowsItself) {
    // A click that comes before the practice screen's first paint: the start loads its windows.
    Form2& practice = screens.form2();
    practice.Init();
    practice.setDrillStart([] { return false; });
    practice.findChild<QPushButton*>(QStringLiteral("Drill_0"))->click();
    EXPECT_TRUE(screens.form3Loaded());
    showAndSettle(practice);  // and the preparation afterwards finds them loaded
    EXPECT_TRUE(screens.fluency().testAttribute(Qt::WA_WState_Created));
}

TEST_F(WindowReadinessTest, AHiddenWindowGivesBackItsImageButNotTheUnitStartsWindows) {
    Form1& modules = screens.form1();
    showAndSettle(modules);
    ASSERT_TRUE(hasImage(modules));
    modules.hide();
    EXPECT_EQ(modules.backingStore()->size(), QSize(0, 0));  // nothing kept, and nothing made of a size it has not got
    showAndSettle(modules);                                  // made again for the next showing
    EXPECT_TRUE(hasImage(modules));

    for (QWidget* window : {static_cast<QWidget*>(&screens.form3()), static_cast<QWidget*>(&screens.fluency())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        showAndSettle(*window);
        window->hide();
        EXPECT_TRUE(hasImage(*window));
    }
}

}  // namespace
