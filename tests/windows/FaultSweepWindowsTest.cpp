// The procedures of the windows that touch the data folder, under every single fault of their
// disk operations: the practice screen's unit start (the user file rewritten) and the
// maintenance screen's Delete.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "drill/window/Fluency.h"
#include "screens/Form2.h"
#include "screens/Maintenance.h"
#include "screens/Screens.h"
#include "screens/Summary.h"
#include "tests/logic/FaultSweep.h"
#include "tests/support/Replacements.h"

namespace {

using sweep::Kind;
using sweep::Procedure;
using sweep::World;

Screens& screens(World& w) {
    if (!w.extra) w.extra = std::make_shared<Screens>(w.m);
    return *static_cast<Screens*>(w.extra.get());
}

QPushButton* button(QWidget& window, const QString& name) {
    auto* b = window.findChild<QPushButton*>(name);
    if (!b) throw std::runtime_error("no button " + name.toStdString());
    return b;
}

// A click that may end the program: the end is a thrown exception in these tests, and
// QAbstractButton::click() keeps a guard that unwinding past it would leak; the signal alone
// runs the same handler.
void press(QPushButton* b) { emit b->clicked(false); }

void hideAll() {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
}

// A box the practice screen shows for a file it cannot use.
sweep::Box fileBox(const std::string& path, int error) {
    return {contentErrorText(ProgramError::content(path, 0, errorDescription(error))), BoxButtons::Ok,
            BoxIcon::Exclamation, false};
}

Procedure unitStart() {
    Procedure p;
    p.name = "unit start, user file rewritten";
    p.guardedSteps = false;
    p.reaction = [](const std::string& datafolder, int error) { return fileBox(datafolder + "data/user.txt", error); };
    p.kinds = {{"user.txt", Kind::Replaced}};
    p.prepare = [](World& w) {
        makeFolder(w.dir / "content/Grammar");
        makeFolder(w.dir / "data");
        writeFile(w.dir / "content/Grammar/units.txt", "Unit 1\r\nUnit 2\r\n");
        writeFile(w.data("user.txt"), "Ann\r\n 15 \r\n");
        w.m.s.modulenames[0] = "Grammar";
        w.m.s.modulenum = 0;
        w.m.s.username = "Ann";
        Form2& form = screens(w).form2();
        form.Init();
        form.setDrillStart([] { return false; });  // the run does not start: the screen stays
        form.show();
        button(form, QStringLiteral("Command1_1"))->click();  // 5 min
    };
    p.run = [](World& w) { press(button(screens(w).form2(), QStringLiteral("Drill_1"))); };
    p.state = [](World& w) {
        return "unit " + std::to_string(w.m.s.unitnum) + ", limit " + std::to_string(w.m.s.timelimit);
    };
    return p;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The whole unit start: the user file rewritten, then the drill window reads the unit file
// and the removal list and shows the first frame. Each part reacts in its own way.
Procedure unitStartWithTheDrill() {
    Procedure p = unitStart();
    p.name = "unit start with the drill";
    p.guardedSteps = true;  // the removal list read asks for the disk
    p.reaction = nullptr;
    p.reactionAt = [](const std::string& datafolder, int error, const std::vector<FaultyDisk::Call>& calls,
                      int failAt) {
        const FaultyDisk::Call& call = calls.at(static_cast<std::size_t>(failAt - 1));
        // The rewrite ends with a close-all of its own; the removal list read ends with another.
        std::string path = call.path;
        if (call.op == DiskOp::CloseAll && failAt >= 2) path = calls.at(static_cast<std::size_t>(failAt - 2)).path;
        if (endsWith(path, "user.txt")) return fileBox(datafolder + "data/user.txt", error);
        if (endsWith(path, ".skp") || call.op == DiskOp::CloseAll) return sweep::guarded(507, 508)(datafolder, error);
        return fileBox(datafolder + "content/Grammar/Unit 2.txt", error);  // the unit file
    };
    // Inside the disk: the user file's new file and its folder's sync belong to the rewrite.
    p.reactionOnPath = [](const std::string& datafolder, int error, const std::string& path) {
        if (endsWith(path, ".skp")) return sweep::guarded(507, 508)(datafolder, error);
        if (path.find("/content/") != std::string::npos)
            return fileBox(datafolder + "content/Grammar/Unit 2.txt", error);
        return fileBox(datafolder + "data/user.txt", error);
    };
    p.ownBox = [](const std::string& text) { return text == "All the frames are removed from this deck."; };
    p.followUps = {sweep::unexpectedBox(508, errnum::InputPastEnd)};
    // The user file is flushed while the unit is read: a disk that stays out fails it too.
    p.followUpsIn = [](const std::string& datafolder, int error) {
        return std::vector<sweep::Box>{fileBox(datafolder + "data/user.txt", error)};
    };
    p.prepare = [base = p.prepare](World& w) {
        base(w);
        writeFile(w.dir / "content/Grammar/Unit 2.txt",
                  "30\r\nid\r\nq1\r\nans\r\na1\r\nid\r\nq2\r\nans\r\na2\r\nid\r\nq3\r\nans\r\na3\r\nid\r\n");
        writeFile(w.data("GrammarUnit 2.skp"), " 1 \r\n");
        screens(w).form2().setDrillStart({});  // the drill window's own start
    };
    p.again = [run = p.run](World& w) {
        if (!screens(w).fluencyLoaded() || !screens(w).fluency().isVisible()) run(w);
    };
    p.state = [](World& w) {
        bool drilling = screens(w).fluencyLoaded() && screens(w).fluency().isVisible();
        std::string out = "unit " + std::to_string(w.m.s.unitnum) + (drilling ? ", drilling" : ", not drilling");
        if (drilling) {
            DrillState& d = screens(w).fluency().drill();
            out += ", frames " + std::to_string(d.framecount) + ", removed " + std::to_string(d.removedcount) +
                   ", left " + std::to_string(w.m.s.framesleft);
        }
        return out;
    };
    return p;
}

// A drill run under way: the unit started and a minute and a half counted.
void startDrill(World& w) {
    button(screens(w).form2(), QStringLiteral("Drill_1"))->click();
    Fluency& drill = screens(w).fluency();
    if (!drill.isVisible()) throw std::runtime_error("the drill run did not start");
    for (int i = 0; i < 90; ++i) drill.Timer1_Timer();
    w.boxes.clear();
}

Procedure drillRemove() {
    Procedure p = unitStartWithTheDrill();
    p.name = "drill Remove, removal list appended";
    // The append asks for the disk whatever the error; the deck may then wrap and read the list.
    p.reactionAt = [](const std::string& datafolder, int error, const std::vector<FaultyDisk::Call>&, int failAt) {
        return failAt <= 3 ? sweep::diskBox(507) : sweep::guarded(507, 508)(datafolder, error);
    };
    p.reactionOnPath = [](const std::string&, int, const std::string&) { return sweep::diskBox(507); };
    p.kinds = {{"GrammarUnit 2.skp", Kind::Appended}};
    p.prepare = [base = p.prepare](World& w) {
        base(w);
        startDrill(w);
    };
    p.run = [](World& w) { press(button(screens(w).fluency(), QStringLiteral("Skip"))); };
    p.again = {};
    p.state = [](World& w) {
        DrillState& d = screens(w).fluency().drill();
        return "removed " + std::to_string(d.removedcount) + ", left " + std::to_string(w.m.s.framesleft) +
               ", numremoved " + std::to_string(w.m.s.numremoved);
    };
    return p;
}

Procedure drillStop() {
    Procedure p = unitStartWithTheDrill();
    p.name = "drill Stop, record written";
    p.reactionAt = {};
    p.reactionOnPath = {};
    p.reaction = sweep::guarded(500, 501);
    p.followUps = {};
    p.kinds = {{"record.txt", Kind::Appended}, {"record.enc", Kind::Appended}};
    p.prepare = [base = p.prepare](World& w) {
        base(w);
        writeFile(w.data("record.txt"), "Bob-Thu-06-14-2007-09:00:00-Grammar-Unit 1-3-1-0-0-2\r\n");
        startDrill(w);
    };
    p.run = [](World& w) { press(button(screens(w).fluency(), QStringLiteral("Stop"))); };
    p.again = {};
    p.state = [](World& w) {
        return std::string(screens(w).summaryLoaded() && screens(w).summary().isVisible() ? "summary" : "no summary") +
               ", elapsed " + std::to_string(w.m.s.elapsed);
    };
    return p;
}

// The practice screen filled for a module: the unit list and the user file read, no file written.
Procedure practiceInit() {
    Procedure p = unitStart();
    p.name = "practice screen Init";
    p.kinds = {};
    p.reactionAt = [](const std::string& datafolder, int error, const std::vector<FaultyDisk::Call>& calls,
                      int failAt) {
        const std::string& path = calls.at(static_cast<std::size_t>(failAt - 1)).path;
        return fileBox(
            endsWith(path, "user.txt") ? datafolder + "data/user.txt" : datafolder + "content/Grammar/units.txt",
            error);
    };
    p.reactionOnPath = [](const std::string& datafolder, int error, const std::string& path) {
        return fileBox(
            endsWith(path, "user.txt") ? datafolder + "data/user.txt" : datafolder + "content/Grammar/units.txt",
            error);
    };
    // With the disk out for good, the user file read after the unit list fails as well.
    p.ownBox = [](const std::string& text) {
        return text.rfind("The file ", 0) == 0 && text.find("data/user.txt, cannot be used.\r") != std::string::npos;
    };
    p.run = [](World& w) { screens(w).form2().Init(); };
    p.state = [](World& w) {
        std::string out = "limit " + std::to_string(w.m.s.timelimit);
        for (int k = 0; k < 3; ++k) {
            auto* b = screens(w).form2().findChild<QPushButton*>(QStringLiteral("Drill_%1").arg(k));
            out += "|" + w.m.s.unitnames[static_cast<std::size_t>(k)] + (b->isHidden() ? " hidden" : " shown");
        }
        return out;
    };
    return p;
}

Procedure maintenanceDelete() {
    Procedure p;
    p.name = "maintenance, Delete";
    p.guardedSteps = false;
    p.reaction = [](const std::string&, int) {
        return sweep::Box{"Error #504-Invalid filename", BoxButtons::Ok, BoxIcon::None, false};
    };
    p.kinds = {{"GrammarUnit 1.skp", Kind::Deleted}};
    // The refresh after a failed delete may find the folder out of reach as well.
    p.ownBox = [](const std::string& text) {
        return text.rfind("The folder ", 0) == 0 && text.find(" cannot be listed: ") != std::string::npos;
    };
    p.prepare = [](World& w) {
        makeFolder(w.dir / "data");
        writeFile(w.data("GrammarUnit 1.skp"), " 3 \r\n");
        writeFile(w.data("ArithmeticSquares.skp"), " 1 \r\n 4 \r\n");
        writeFile(w.data("user.txt"), "Ann\r\n 15 \r\n");
        writeFile(w.data("record.txt"), "Ann-Fri-06-15-2007-14:03:22-Grammar-Unit 1-12-3.33-.67-0-1.5\r\n");
        Maintenance& screen = screens(w).maintenance();
        screen.show();
        screen.refreshList();
    };
    p.run = [](World& w) {
        Maintenance& screen = screens(w).maintenance();
        auto* list = screen.findChild<QListWidget*>(QStringLiteral("File1"));
        auto found = list->findItems(QStringLiteral("GrammarUnit 1.skp"), Qt::MatchExactly);
        if (!found.isEmpty()) list->setCurrentItem(found.front());
        button(screen, QStringLiteral("Command1"))->click();
    };
    // After a failure the learner opens the screen again, which lists the folder anew.
    p.again = [run = p.run](World& w) {
        screens(w).maintenance().refreshList();
        run(w);
    };
    p.state = [](World& w) {
        auto* list = screens(w).maintenance().findChild<QListWidget*>(QStringLiteral("File1"));
        std::string names;
        for (int i = 0; i < list->count(); ++i) names += list->item(i)->text().toStdString() + ";";
        return names;
    };
    return p;
}

std::string firstFew(const std::vector<std::string>& failures) {
    std::string out;
    for (std::size_t i = 0; i < failures.size() && i < 15; ++i) out += failures[i] + "\n";
    return out;
}

class FaultSweepWindows : public ::testing::TestWithParam<Procedure (*)()> {
protected:
    void TearDown() override { hideAll(); }
};

TEST_P(FaultSweepWindows, EveryFaultGivesItsBoxAndLeavesWholeFiles) {
    Procedure p = GetParam()();
    sweep::Figures figures;
    auto failures = sweep::sweepAll(p, figures);
    EXPECT_GT(figures.operations, 0);
    EXPECT_GT(figures.faults, 0);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failing cases, the first:\n" << firstFew(failures);
}

TEST_P(FaultSweepWindows, EveryFaultInsideTheDiskGivesItsBoxAndLeavesWholeFiles) {
    Procedure p = GetParam()();
    sweep::Figures figures;
    auto failures = sweep::sweepAll(p, figures, {}, true);
    EXPECT_GT(figures.faults, 0);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failing cases, the first:\n" << firstFew(failures);
}

INSTANTIATE_TEST_SUITE_P(Windows, FaultSweepWindows,
                         ::testing::Values(&unitStart, &unitStartWithTheDrill, &drillRemove, &drillStop, &practiceInit,
                                           &maintenanceDelete),
                         [](const auto& procedure) { return testNameOf(procedure.param().name); });

// The disk fills up during the unit start's rewrite, after its first line, and the learner goes
// to another module: Select New Module's close-all must not make the rewrite's half the user file.
TEST(FaultSweepWindowsFinds, ARewriteCutShortIsNotCommittedBySelectNewModule) {
    Procedure p = unitStart();
    World w;
    p.prepare(w);
    writeFile(w.dir / "content/modules.txt", "Grammar\r\n");
    {
        FileSizeLimit full(7);  // room for "Ann" and its line end, not for " 5 "
        p.run(w);
    }
    ASSERT_EQ(w.boxes.shown().size(), 1u);
    EXPECT_NE(w.boxes.last().text.find("user.txt, cannot be used."), std::string::npos) << w.boxes.last().text;
    button(screens(w).form2(), QStringLiteral("Command2"))->click();  // Select New Module
    EXPECT_EQ(readFile(w.data("user.txt")), "Ann\r\n 15 \r\n");
    EXPECT_TRUE(replacementsIn(w.dir / "data").empty());
    hideAll();
}

}  // namespace
