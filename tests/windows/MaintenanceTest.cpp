/*
 * Drives the window that lists the .skp files of the data folder and deletes the selected one,
 * with real files in a temporary folder. Most tests write files first, then let screen() load the
 * window, act through its widgets, and compare three things: the entries shown, the files on disk
 * and the message boxes. The order matters because the list is filled when the window loads and
 * afterwards changes on a refresh, not when the folder does. Disk failures are injected through
 * the fixture's disk, which also counts deletions, so a test can tell a refused deletion from one
 * that was tried and failed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "core/Module1.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "screens/Form2.h"
#include "screens/Maintenance.h"
#include "screens/Screens.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kInvalid = "Error #504-Invalid filename";

// A disk whose listing also names a file outside the data folder, as a broken list box might.
class LeakyListingDisk : public FaultyDisk {
public:
    using FaultyDisk::FaultyDisk;
    // The extra name ends in .skp like a proper entry, so nothing but its path gives it away.
    std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix) override {
        auto names = FaultyDisk::listFiles(folder, suffix);
        names.push_back("../outside.skp");
        return names;
    }
};

// The data disk out of its drive for one kind of operation.
FaultyDisk::Fault fault(DiskOp op, int times) {
    // A positive times is used up by that many operations; the tests pass -1 for a fault that
    // lasts through repeated attempts. Number 71 is the one shown to the learner as "Disk not
    // ready."
    FaultyDisk::Fault f;
    f.op = op;
    f.number = 71;
    f.times = times;
    return f;
}

class MaintenanceScreen : public ::testing::Test, protected TestWorld {
protected:
    void SetUp() override {
        // The folder has to exist before the window loads, or the load itself would put up a box
        // and upset the box counts.
        makeFolder(data());
        m.s.datafolder = dir.path() + "/";
    }

    std::string data() const { return dir / "data"; }
    std::string dataFile(const std::string& name) const { return data() + "/" + name; }
    void list(const std::string& name) { writeFile(dataFile(name), " 3 \r\n"); }

    Maintenance& screen() { return screens.maintenance(); }
    QListWidget* File1() { return screen().findChild<QListWidget*>("File1"); }
    QPushButton* button(const char* name) { return screen().findChild<QPushButton*>(name); }
    void clickDelete() { button("Command1")->click(); }

    // Reads the widget and not the folder, so comparing it with pathExists shows whether the list
    // and the disk still agree.
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (int i = 0; i < File1()->count(); ++i) names.push_back(textOf(File1()->item(i)->text()));
        return names;
    }

    // Selects an entry the way the learner does: a click on it.
    void select(const std::string& name) {
        // The window must be on screen first, since the click is aimed at the entry's laid-out
        // rectangle. A failed ASSERT here leaves only this helper, not the calling test.
        screen().show();
        auto found = File1()->findItems(qtText(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        QRect where = File1()->visualItemRect(found.front());
        QTest::mouseClick(File1()->viewport(), Qt::LeftButton, {}, where.center());
        ASSERT_TRUE(found.front()->isSelected()) << name;
    }

    // Exactly one box may have been shown since the last clear, so a test that expects a second
    // failure must empty the boxes in between.
    void expectOnly504() {
        ASSERT_EQ(boxes.shown().size(), 1u);
        const auto& box = boxes.last();
        EXPECT_EQ(box.text, kInvalid);
        EXPECT_EQ(box.title, "Vantaro");
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(box.icon, BoxIcon::None);
    }

    // Declared in the fixture and therefore built after the TestWorld base that holds m, and
    // destroyed before it.
    Screens screens{m};
};

TEST_F(MaintenanceScreen, ShowsItsControlsWhereTheLayoutPutsThem) {
    EXPECT_EQ(screen().windowTitle(), "Maintenance");
    // Sizes are given in twips, fifteen to a pixel: 10185 by 7245 becomes 679 by 483.
    EXPECT_EQ(screen().size(), QSize(twips(10185), twips(7245)));
    auto* label = screen().findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Select the file that you wish to remove.");
    EXPECT_EQ(label->geometry(), twipsRect(720, 120, 6735, 255));
    ASSERT_NE(File1(), nullptr);
    EXPECT_EQ(File1()->geometry(), twipsRect(720, 480, 3495, 3405));
    EXPECT_EQ(File1()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(button("Command1")->text(), "Delete");
    EXPECT_EQ(button("Command1")->geometry(), twipsRect(4440, 480, 2415, 615));
    EXPECT_EQ(button("Command2")->text(), "Exit");
    EXPECT_EQ(button("Command2")->geometry(), twipsRect(4440, 1200, 2415, 615));
}

// A removal list is named by its module and unit in the file system's encoding; the list shows
// that name and deletes that file.
TEST_F(MaintenanceScreen, AListNamedInAnyLanguageIsShownAndDeletedByItsName) {
    // The name mixes Latin and Cyrillic letters, which no single-byte Windows code page offers
    // together, so a conversion through one would lose part of it.
    const std::string name = "G\u00E9ographie\u0420\u0435\u043A\u0438.skp";
    list(name);
    list("ArithmeticTables.skp");
    EXPECT_EQ(listed(), (std::vector<std::string>{"ArithmeticTables.skp", name}));
    EXPECT_EQ(File1()->item(1)->text(), QString::fromUtf8("G\u00E9ographie\u0420\u0435\u043A\u0438.skp"));
    select(name);
    clickDelete();
    EXPECT_FALSE(pathExists(dataFile(name)));
    EXPECT_EQ(listed(), (std::vector<std::string>{"ArithmeticTables.skp"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MaintenanceScreen, ListsOnlyTheRemovalListsOfTheDataFolder) {
    list("GrammarUnit 1.skp");
    list("ArithmeticTables.skp");
    writeFile(dataFile("user.txt"), "Ann\r\n 5 \r\n");
    writeFile(dataFile("record.txt"), "x\r\n");
    writeFile(dataFile("record.enc"), "x\r\n");
    // From here on come entries that end in .skp but must stay out: a folder, a hidden file, and
    // links to a file and to a folder. The link targets are relative, so they resolve inside the
    // data folder.
    makeFolder(dataFile("x.skp"));
    list(".x.skp");
    list("real.skp");
    ASSERT_EQ(::symlink("real.skp", dataFile("link.skp").c_str()), 0);
    ASSERT_EQ(::symlink("x.skp", dataFile("folderlink.skp").c_str()), 0);
    writeFile(dir / "outside.skp", "x\r\n");  // beside data, not in it

    // The names come sorted, although GrammarUnit 1 was written before ArithmeticTables.
    EXPECT_EQ(listed(), (std::vector<std::string>{"ArithmeticTables.skp", "GrammarUnit 1.skp", "real.skp"}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MaintenanceScreen, DeleteOnAnEmptyListSays504) {
    ASSERT_TRUE(listed().empty());
    clickDelete();
    expectOnly504();
    EXPECT_TRUE(listed().empty());
}

TEST_F(MaintenanceScreen, DeleteWithNothingSelectedSays504AndDeletesNothing) {
    list("A1.skp");
    list("B2.skp");
    screen().show();
    // Makes sure that showing the window selects no entry by itself; otherwise the Delete below
    // would test something else.
    ASSERT_TRUE(File1()->selectedItems().isEmpty());
    clickDelete();
    expectOnly504();
    EXPECT_TRUE(pathExists(dataFile("A1.skp")));
    EXPECT_TRUE(pathExists(dataFile("B2.skp")));
    EXPECT_EQ(listed(), (std::vector<std::string>{"A1.skp", "B2.skp"}));
    // The files still being there could also mean a failed attempt; a count of zero proves that
    // the disk was never asked.
    EXPECT_EQ(disk.count(DiskOp::DeleteFile), 0);
}

TEST_F(MaintenanceScreen, DeletingTheSelectedListRemovesItFromDiskAndList) {
    list("GrammarUnit 1.skp");
    list("GrammarUnit 2.skp");
    select("GrammarUnit 1.skp");
    clickDelete();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(pathExists(dataFile("GrammarUnit 1.skp")));
    EXPECT_TRUE(pathExists(dataFile("GrammarUnit 2.skp")));
    EXPECT_EQ(listed(), (std::vector<std::string>{"GrammarUnit 2.skp"}));
    // The refreshed list has nothing selected: a second Delete removes nothing more.
    clickDelete();
    expectOnly504();
    EXPECT_TRUE(pathExists(dataFile("GrammarUnit 2.skp")));
}

TEST_F(MaintenanceScreen, AReadOnlyListStaysAndSays504) {
    list("Locked.skp");
    // On POSIX systems removing a file depends on the folder's permissions, not the file's. A
    // plain unlink would succeed here, so the refusal has to come from the program's own check of
    // the file.
    ASSERT_EQ(::chmod(dataFile("Locked.skp").c_str(), 0444), 0);
    select("Locked.skp");
    clickDelete();
    expectOnly504();
    EXPECT_TRUE(pathExists(dataFile("Locked.skp")));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Locked.skp"}));
}

TEST_F(MaintenanceScreen, AListGoneBehindItsBackSays504AndLeavesTheList) {
    list("Gone.skp");
    list("Kept.skp");
    select("Gone.skp");
    // Removed directly, past the program's disk, so the entry is still listed and selected when
    // Delete is clicked. The list is read again even after the failure, which is why only Kept.skp
    // remains.
    ASSERT_EQ(::unlink(dataFile("Gone.skp").c_str()), 0);
    clickDelete();
    expectOnly504();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Kept.skp"}));
}

TEST_F(MaintenanceScreen, AMissingDiskAtDeleteSays504AndTheScreenStaysUsable) {
    list("A.skp");
    select("A.skp");
    // The single fault is spent on the first Delete. The same file can then be selected again and
    // deleted, which shows that the failure left no lasting state behind.
    disk.fail(fault(DiskOp::DeleteFile, 1));
    clickDelete();
    expectOnly504();
    EXPECT_TRUE(pathExists(dataFile("A.skp")));
    EXPECT_EQ(listed(), (std::vector<std::string>{"A.skp"}));
    boxes.clear();
    select("A.skp");
    clickDelete();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(pathExists(dataFile("A.skp")));
}

TEST_F(MaintenanceScreen, ANameThatLeavesTheDataFolderIsNeverDeleted) {
    // The fixture's own screens are tied to its ordinary disk, so a second set is built on the
    // leaky one. It shares the fixture's boxes, which lets expectOnly504 work unchanged. Each
    // object refers to the one before it, so the order of these declarations must stay.
    LeakyListingDisk leaky{real};
    Services leakyServices{boxes, leaky, clock, locale, random, end, "VTR", "", ""};
    Module1 leakyModule{leakyServices};
    leakyModule.s.datafolder = dir.path() + "/";
    Screens leakyScreens{leakyModule};
    writeFile(dir / "outside.skp", "x\r\n");

    Maintenance& screen = leakyScreens.maintenance();
    screen.show();
    auto* list = screen.findChild<QListWidget*>("File1");
    auto found = list->findItems("../outside.skp", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.front());
    screen.findChild<QPushButton*>("Command1")->click();
    expectOnly504();
    EXPECT_TRUE(pathExists(dir / "outside.skp"));
    // The name is turned down before any deletion is attempted, even though outside.skp exists and
    // could have been removed.
    EXPECT_EQ(leaky.count(DiskOp::DeleteFile), 0);
}

TEST_F(MaintenanceScreen, AListMadeWhileHiddenShowsAfterRefresh) {
    list("Old.skp");
    screen().show();
    screen().hide();
    list("New.skp");
    // The new file is on disk but not yet listed, since nothing watches the folder.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Old.skp"}));
    screen().show();
    screen().refreshList();
    EXPECT_EQ(listed(), (std::vector<std::string>{"New.skp", "Old.skp"}));
}

TEST_F(MaintenanceScreen, ADataFolderThatCannotBeListedGetsOneClearBox) {
    // rmdir works only on an empty folder, and it must come before listed() on the next line,
    // whose first use of screen() loads the window and causes the box.
    ASSERT_EQ(::rmdir(data().c_str()), 0);
    ASSERT_TRUE(listed().empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "The folder " + data() + "/ cannot be listed: Path not found.");
    EXPECT_EQ(boxes.last().title, "Vantaro");
    EXPECT_EQ(boxes.last().buttons, BoxButtons::Ok);

    // The opening that loaded the screen refreshes at once: no second box for the same failure.
    screen().show();
    screen().refreshList();
    EXPECT_EQ(boxes.shown().size(), 1u);

    // A later opening tells again; once the folder is back the screen works as ever.
    screen().refreshList();
    EXPECT_EQ(boxes.shown().size(), 2u);
    makeFolder(data());
    list("Back.skp");
    screen().refreshList();
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Back.skp"}));
}

TEST_F(MaintenanceScreen, ADiskTakenOutGivesTheBoxAtRefreshAndAfterA504) {
    list("A.skp");
    // Loads the window while the disk still works, so the box checked below can only come from the
    // refresh.
    ASSERT_EQ(listed().size(), 1u);
    disk.fail(fault(DiskOp::ListFiles, -1));
    screen().refreshList();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "The folder " + data() + "/ cannot be listed: Disk not ready.");
    EXPECT_TRUE(listed().empty());

    boxes.clear();
    clickDelete();
    // The failed refresh emptied the list, so Delete finds nothing selected and gives the 504
    // first; the refresh that follows then fails again and adds the second box.
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{kInvalid, "The folder " + data() + "/ cannot be listed: Disk not ready."}));
    EXPECT_TRUE(pathExists(dataFile("A.skp")));
}

TEST_F(MaintenanceScreen, ExitShowsThePracticeScreen) {
    Form2& form2 = screens.form2();
    screen().show();
    button("Command2")->click();
    EXPECT_FALSE(screen().isVisible());
    EXPECT_TRUE(form2.isVisible());
    EXPECT_TRUE(boxes.shown().empty());
    form2.hide();
}

TEST_F(MaintenanceScreen, Render) {
    list("GrammarConcision.skp");
    list("ArithmeticTimes tables.skp");
    list("VocabularyWord meanings.skp");
    screen().refreshList();
    screen().show();
    select("GrammarConcision.skp");
    ASSERT_EQ(listed().size(), 3u);
    QDir().mkpath(VANTARO_RENDER_DIR);
    // Saves a picture for people to look at. The test checks that it could be written, not what it
    // shows.
    ASSERT_TRUE(screen().grab().save(QStringLiteral(VANTARO_RENDER_DIR "/Maintenance.png")));
}

TEST_F(MaintenanceScreen, ClosingTheWindowEndsTheProgram) {
    screen().show();
    // The close box sends the window its close event.
    QCloseEvent closing;
    // sendEvent calls the window's handler directly instead of queueing the event, so the
    // ProgramEnded exception travels straight back to this line. It also leaves ownership with the
    // caller, which is why the event can live on the stack.
    EXPECT_THROW(QCoreApplication::sendEvent(&screen(), &closing), ProgramEnded);
    EXPECT_EQ(end.ends, 1);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
