// A drill run through the windows with the power cut at every point of it: the unit start's
// user file rewrite (its close flushed on the disk's own thread), a frame removed, Stop and the
// summary. In every tree the disk may hold, the user file is the old one or the new one, whole,
// the new one once the drill window showed; the removed frame and the record line are there
// once the learner saw them done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <iostream>

#include "drill/window/Fluency.h"
#include "screens/Form2.h"
#include "screens/Screens.h"
#include "screens/Summary.h"
#include "tests/logic/FaultyVariants.h"
#include "tests/logic/PowerCut.h"

namespace {

struct Recorded {
    explicit Recorded(const CallsWrap& wrap) : layer(wrap ? wrap(calls) : nullptr) {}
    powercut::RecordingCalls calls;
    std::unique_ptr<SystemCalls> layer;
    PosixDisk disk{layer ? *layer : static_cast<SystemCalls&>(calls)};
};

struct DrillRun : TempDir, Recorded, DoublesOn<> {
    explicit DrillRun(const CallsWrap& wrap = {}) : Recorded(wrap), DoublesOn(disk) {
        makeFolder(dir / "content/Grammar");
        makeFolder(dir / "data");
        writeFile(dir / "content/modules.txt", "Grammar\r\n");
        writeFile(dir / "content/Grammar/units.txt", "Unit 1\r\n");
        writeFile(dir / "content/Grammar/Unit 1.txt",
                  "30\r\nid\r\nq1\r\nans\r\na1\r\nid\r\nq2\r\nans\r\na2\r\nid\r\nq3\r\nans\r\na3\r\nid\r\n");
        writeFile(dir / "data/user.txt", "Ann\r\n 15 \r\n");
        writeFile(dir / "data/record.txt", "Ann-Thu-06-14-2007-09:00:00-Grammar-Unit 1-3-1-0-0-2\r\n");
        m.s.datafolder = dir.path() + "/";
        m.s.contentfolder = dir / "content";
        m.s.unitext = ".txt";
        m.s.username = "Ann";
        m.s.modulenames[0] = "Grammar";
        m.s.modulenum = 0;
        clock.time = {2007, 6, 15, 14, 3, 22, 5};
    }
    ~DrillRun() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    Screens screens{m};

    static QPushButton* button(QWidget& window, const char* name) {
        auto* b = window.findChild<QPushButton*>(QString::fromLatin1(name));
        if (!b) throw std::runtime_error(std::string("no button ") + name);
        return b;
    }
    // The signal alone: the handler runs as for a click.
    static void press(QPushButton* b) { emit b->clicked(false); }

    void run() {
        disk.claimDataFolder(m.s.datafolder);
        Form2& form = screens.form2();
        form.Init();
        form.show();
        button(form, "Command1_1")->click();  // 5 min
        press(button(form, "Drill_0"));
        if (!screens.fluency().isVisible()) throw std::runtime_error("the drill did not start");
        calls.mark(powercut::keep("/data/user.txt"));
        Fluency& drill = screens.fluency();
        for (int i = 0; i < 90; ++i) drill.Timer1_Timer();
        press(button(drill, "Skip"));  // Remove
        calls.mark(powercut::keep("/data/GrammarUnit 1.skp"));
        press(button(drill, "Stop"));
        if (!screens.summaryLoaded() || !screens.summary().isVisible()) throw std::runtime_error("no summary");
        calls.mark(powercut::keep("/data/record.txt"));
        calls.mark(powercut::keep("/data/record.enc"));
    }
};

const powercut::Files kFiles{{"/data/user.txt"}, {"/data/GrammarUnit 1.skp", "/data/record.txt", "/data/record.enc"}};

std::string firstFew(const std::vector<std::string>& failures) {
    std::string out;
    for (std::size_t i = 0; i < failures.size() && i < 10; ++i) out += failures[i] + "\n";
    return out;
}

TEST(PowerCutDrill, AtEveryPointOfADrillRunTheDiskHoldsWholeFilesAndWhatTheLearnerSaw) {
    DrillRun r;
    powercut::Model before(r.dir.path());
    r.run();
    EXPECT_TRUE(r.boxes.shown().empty()) << r.boxes.last().text;
    EXPECT_EQ(readFile(r.dir / "data/user.txt"), "Ann\r\n 5 \r\n");
    powercut::Figures figures;
    auto failures = powercut::checkRun(before, r.dir.path(), r.calls.ops(), kFiles, figures);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failing, the first:\n" << firstFew(failures);
    EXPECT_GT(figures.points, 15);
    std::cout << "[power cut] drill run: " << r.calls.ops().size() << " recorded steps, " << figures.points
              << " points, " << figures.states << " trees, " << figures.distinct.size() << " distinct\n";
}

TEST(PowerCutDrill, TheCheckFindsADiskThatDoesNotSyncTheFolder) {
    DrillRun r(variant::calls<variant::NoFolderSync>());
    powercut::Model before(r.dir.path());
    r.run();
    powercut::Figures figures;
    auto failures = powercut::checkRun(before, r.dir.path(), r.calls.ops(), kFiles, figures);
    bool oldUserFile = false;
    for (const auto& f : failures)
        oldUserFile =
            oldUserFile || f.find("/data/user.txt is \"Ann\r\n 15 \r\n\", not a version") != std::string::npos;
    EXPECT_TRUE(oldUserFile) << firstFew(failures);
}

}  // namespace
