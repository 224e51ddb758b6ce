// The program killed at every write of a unit start (the user file rewritten), then started
// again on the same folder: the user file is old or new, whole, and the practice screen reads
// its time limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "core/Module1.h"
#include "platform/PosixDisk.h"
#include "platform/qt/QtText.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "screens/Form2.h"
#include "screens/Screens.h"
#include "tests/logic/CrashSafety.h"
#include "tests/support/TestWorld.h"

namespace {

using crash::KillingDisk;

// One start of the program on a given folder. The disk's base comes first because DoublesOn takes
// a reference to that disk. The kills in the test are numbered from 1, so the default of 0 is for
// a run that goes through to its end.
struct ProgramRun : crash::KillingRealDisk, DoublesOn<> {
    ProgramRun(const std::string& folder, int killAt = 0, KillingDisk::When when = KillingDisk::When::After)
        : KillingRealDisk(killAt, when), DoublesOn(disk) {
        m.s.datafolder = folder + "/";
        m.s.contentfolder = folder + "/content";
        m.s.unitext = ".txt";
        m.s.username = "Ann";
        m.s.modulenames[0] = "Grammar";
        m.s.modulenum = 0;
    }
    // The body runs before the members are destroyed, so the windows are hidden while screens
    // still exists. It hides every top-level window of the application, not just those of this
    // run.
    ~ProgramRun() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    Screens screens{m};

    Form2& practice() {
        Form2& form = screens.form2();
        form.Init();
        form.setDrillStart([] { return false; });
        return form;
    }
    void startUnit() {
        Form2& form = practice();
        // The limit is chosen before the unit is started, because the start is what writes it to
        // the user file.
        form.findChild<QPushButton*>(QStringLiteral("Command1_1"))->click();  // 5 min
        form.findChild<QPushButton*>(QStringLiteral("Drill_0"))->click();
    }
};

void prepare(const TempFolder& dir) {
    makeFolder(dir / "content/Grammar");
    makeFolder(dir / "data");
    writeFile(dir / "content/modules.txt", "Grammar\r\n");
    writeFile(dir / "content/Grammar/units.txt", "Unit 1\r\n");
    // The stored 15 must differ from the 5 that startUnit picks, or old and new could not be told
    // apart.
    writeFile(dir / "data/user.txt", "Ann\r\n 15 \r\n");
}

TEST(CrashSafetyUnitStart, KilledAtEveryWriteTheUserFileIsOldOrNew) {
    // A first run without a kill counts the writes, and its result proves that the new state is
    // reached at all. The loop then kills at each of them, once before and once after, each time
    // in a fresh folder; with 4 writes that would be 8 kills.
    int writes = 0;
    {
        TempFolder dir;
        prepare(dir);
        ProgramRun counting(dir.path());
        counting.startUnit();
        writes = counting.disk.writes();
        EXPECT_EQ(readFile(dir / "data/user.txt"), "Ann\r\n 5 \r\n");
    }
    // With too small a count the loop would test little or nothing and still pass.
    ASSERT_GT(writes, 2);
    for (int at = 1; at <= writes; ++at)
        for (auto when : {KillingDisk::When::Before, KillingDisk::When::After}) {
            SCOPED_TRACE(std::to_string(at) + (when == KillingDisk::When::Before ? " before" : " after"));
            TempFolder dir;
            prepare(dir);
            // Construction and start are the same steps as in the counting run, so write number
            // "at" has to be reached; a run that survives fails the test.
            EXPECT_TRUE(crash::runKilled([&] {
                ProgramRun r(dir.path(), at, when);
                r.startUnit();
            }));
            // Read before the second start, so that the file is judged as the kill left it.
            std::string user = readFile(dir / "data/user.txt");
            EXPECT_TRUE(user == "Ann\r\n 15 \r\n" || user == "Ann\r\n 5 \r\n") << user;

            // A new run shares nothing with the killed one but the folder, so the limit on the
            // screen has to come from the file.
            ProgramRun again(dir.path());
            again.practice();
            EXPECT_TRUE(again.boxes.shown().empty()) << again.boxes.last().text;
            std::string status = textOf(again.screens.form2().findChild<QLabel*>(QStringLiteral("Label2"))->text());
            EXPECT_TRUE(status == "Current time limit is:  15 min" || status == "Current time limit is:  5 min")
                << status;
        }
    std::cout << "[crash] unit start: " << writes << " writes, " << 2 * writes << " kills\n";
}

}  // namespace
