// Hostile content through the windows: module and unit names that would leave their folder or
// are too long, a content folder that vanishes between screens, a `data` entry that is a file.
// Always a clear box; nothing written outside data; the program goes on.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Maintenance.h"
#include "screens/Screens.h"
#include "tests/logic/FaultSweep.h"

namespace {

class HostileWindows : public ::testing::Test {
protected:
    sweep::World w;
    Module1& m = w.m;
    Screens screens{m};

    void SetUp() override {
        makeFolder(w.dir / "data");
        writeFile(w.data("user.txt"), "Ann\r\n 15 \r\n");
        m.s.username = "Ann";
    }
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    }
    template <typename Window>
    QPushButton* button(Window& window, const QString& name) {
        auto* b = window.template findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    // Everything but the data folder.
    sweep::Snapshot outsideData() const {
        sweep::Snapshot all = sweep::snapshot(w.dir.path());
        for (auto it = all.begin(); it != all.end();)
            it = it->first.rfind("/data", 0) == 0 ? all.erase(it) : std::next(it);
        return all;
    }
    void modules(const std::string& bytes) { writeFile(w.dir / "content/modules.txt", bytes); }
    void unitList(const std::string& module, const std::string& bytes) {
        makeFolder(w.dir / ("content/" + module));
        writeFile(w.dir / ("content/" + module + "/units.txt"), bytes);
    }
    void unitFile(const std::string& module, const std::string& unit) {
        writeFile(w.dir / ("content/" + module + "/" + unit + ".txt"), "30\r\nid\r\nq\r\nans\r\na\r\nid\r\n");
    }
    std::string lastBox() const { return w.boxes.shown().empty() ? std::string() : w.boxes.last().text; }
};

TEST_F(HostileWindows, AModuleNameThatLeavesItsFolderIsRefusedAtItsButton) {
    modules("../outside\r\n.\r\n..\r\n/etc\r\n");
    Form1& form1 = screens.form1();
    form1.Init();
    auto before = outsideData();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        w.boxes.clear();
        button(form1, QStringLiteral("Command1_%1").arg(i))->click();
        ASSERT_EQ(w.boxes.shown().size(), 1u);
        EXPECT_NE(lastBox().find("would lead outside its folder"), std::string::npos) << lastBox();
        EXPECT_FALSE(screens.form2Loaded() && screens.form2().isVisible());
    }
    EXPECT_EQ(outsideData(), before);
    EXPECT_EQ(readFile(w.data("user.txt")), "Ann\r\n 15 \r\n");
    EXPECT_EQ(w.end.ends, 0);
}

TEST_F(HostileWindows, AUnitNameThatLeavesItsFolderIsRefusedBeforeTheUserFileIsWritten) {
    modules("Grammar\r\n");
    unitList("Grammar", "../../outside\r\n..\r\n.\r\n/etc/passwd\r\n" + std::string("a\0b", 3) + "\r\n");
    screens.form1().Init();
    button(screens.form1(), QStringLiteral("Command1_0"))->click();
    Form2& form2 = screens.form2();
    ASSERT_TRUE(form2.isVisible());
    button(form2, QStringLiteral("Command1_1"))->click();  // 5 min: a rewrite would show
    auto before = outsideData();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        w.boxes.clear();
        button(form2, QStringLiteral("Drill_%1").arg(i))->click();
        ASSERT_EQ(w.boxes.shown().size(), 1u);
        EXPECT_NE(lastBox().find("would lead outside its folder"), std::string::npos) << lastBox();
        EXPECT_TRUE(form2.isVisible());
    }
    EXPECT_EQ(readFile(w.data("user.txt")), "Ann\r\n 15 \r\n");
    EXPECT_EQ(outsideData(), before);
    EXPECT_EQ(w.end.ends, 0);
}

TEST_F(HostileWindows, TooLongNamesGiveAClearBoxAndThePracticeScreenStays) {
    const std::string longModule(300, 'm');
    const std::string half(150, 'h');
    modules(longModule + "\r\n" + half + "\r\n");
    unitList(half, std::string(300, 'u') + "\r\n" + half + "\r\n");
    unitFile(half, half);
    Form1& form1 = screens.form1();
    form1.Init();

    // A module folder whose name no folder holds: its unit list cannot be looked up.
    button(form1, QStringLiteral("Command1_0"))->click();
    ASSERT_EQ(w.boxes.shown().size(), 1u);
    EXPECT_NE(lastBox().find("File name too long"), std::string::npos) << lastBox();
    EXPECT_TRUE(screens.form2().isVisible());

    w.boxes.clear();
    screens.form2().hide();
    button(form1, QStringLiteral("Command1_1"))->click();
    Form2& form2 = screens.form2();
    ASSERT_TRUE(w.boxes.shown().empty()) << lastBox();
    // A unit file name too long for its folder.
    button(form2, QStringLiteral("Drill_0"))->click();
    ASSERT_EQ(w.boxes.shown().size(), 1u);
    EXPECT_NE(lastBox().find("File name too long"), std::string::npos) << lastBox();
    EXPECT_TRUE(form2.isVisible());
    // Two names that fit their folders but not one removal list name together.
    w.boxes.clear();
    button(form2, QStringLiteral("Drill_1"))->click();
    ASSERT_EQ(w.boxes.shown().size(), 1u);
    EXPECT_NE(lastBox().find("bytes long; a file name holds at most 255"), std::string::npos) << lastBox();
    EXPECT_TRUE(form2.isVisible());
    EXPECT_EQ(w.end.ends, 0);
}

TEST_F(HostileWindows, AContentFolderThatVanishesBetweenScreensGivesClearBoxes) {
    modules("Grammar\r\n");
    unitList("Grammar", "Unit 1\r\n");
    unitFile("Grammar", "Unit 1");
    Form1& form1 = screens.form1();
    form1.Init();
    button(form1, QStringLiteral("Command1_0"))->click();
    Form2& form2 = screens.form2();
    ASSERT_TRUE(w.boxes.shown().empty()) << lastBox();

    // Gone after the practice screen was filled: the unit cannot be read, the screen stays.
    std::filesystem::remove_all(w.dir / "content");
    button(form2, QStringLiteral("Drill_0"))->click();
    ASSERT_EQ(w.boxes.shown().size(), 1u);
    EXPECT_NE(lastBox().find("The unit file does not exist."), std::string::npos) << lastBox();
    EXPECT_TRUE(form2.isVisible());

    // Back on the module screen and into the module again: the unit list is gone too.
    w.boxes.clear();
    makeFolder(w.dir / "content");
    modules("Grammar\r\n");
    form2.hide();
    button(form1, QStringLiteral("Command1_0"))->click();
    ASSERT_EQ(w.boxes.shown().size(), 1u);
    EXPECT_NE(lastBox().find("The unit list does not exist."), std::string::npos) << lastBox();
    for (int k = 0; k < Form2::kUnitButtons; ++k)
        EXPECT_TRUE(button(form2, QStringLiteral("Drill_%1").arg(k))->isHidden()) << k;
    EXPECT_EQ(w.end.ends, 0);
}

TEST_F(HostileWindows, ADataEntryThatIsAFileLeavesTheMaintenanceListEmptyWithABox) {
    std::filesystem::remove_all(w.dir / "data");
    writeFile(w.dir / "data", "not a folder\r\n");
    Maintenance& screen = screens.maintenance();
    ASSERT_EQ(w.boxes.shown().size(), 1u);
    EXPECT_NE(lastBox().find("cannot be listed"), std::string::npos) << lastBox();
    EXPECT_EQ(screen.findChild<QListWidget*>(QStringLiteral("File1"))->count(), 0);
    w.boxes.clear();
    button(screen, QStringLiteral("Command1"))->click();
    ASSERT_EQ(w.boxes.shown().size(), 2u);
    EXPECT_EQ(w.boxes.shown()[0].text, "Error #504-Invalid filename");
    EXPECT_NE(lastBox().find("cannot be listed"), std::string::npos) << lastBox();
    EXPECT_EQ(readFile(w.dir / "data"), "not a folder\r\n");
}

// Minutes typed into the minutes box that are too many to count in seconds would make an endless
// limit that the next unit start writes into the user file as " inf ", which reads back as
// 0 minutes; the box leaves the limit as it was instead.
TEST_F(HostileWindows, MinutesTooManyForSecondsAreNotWrittenIntoTheUserFile) {
    modules("Grammar\r\n");
    unitList("Grammar", "Unit 1\r\n");
    unitFile("Grammar", "Unit 1");
    Form1& form1 = screens.form1();
    form1.Init();
    button(form1, QStringLiteral("Command1_0"))->click();
    Form2& form2 = screens.form2();
    form2.setDrillStart([] { return false; });
    form2.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("1e308"));
    EXPECT_EQ(m.s.timelimit, 900);
    button(form2, QStringLiteral("Drill_0"))->click();
    EXPECT_EQ(readFile(w.data("user.txt")), "Ann\r\n 15 \r\n");
}

}  // namespace
