#include "drill/UnitStart.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drill/DrillRun.h"
#include "platform/ProgramError.h"
#include "tests/support/DrillContent.h"
#include "tests/support/Replacements.h"
#include "tests/support/TestWorld.h"

namespace {

enum Unit { Commas, Order, Locked, Long, Short, Empty, Broken, Single };
const char* const kUnitNames[] = {"Commas", "Order", "Locked", "Long", "Short", "Empty", "Broken", "Single"};

// What the learner sees during a unit start, in order: the notice, the windows, the first frame
// and every box, each a line of the log.
class StartView : public DrillView {
public:
    std::vector<std::string> log;
    bool timerOn = false;

    void clearFrame(const std::string&) override {}
    void showQuestion(const std::string& question) override { log.push_back("frame: " + question); }
    void showAnswer(const AnswerLines&) override {}
    void showButtons(const DrillButtons&) override {}
    void startTimer1(std::chrono::milliseconds) override { timerOn = true; }
    void stopTimer1() override { timerOn = false; }
    void showWindow() override { log.emplace_back("drill window"); }
    void hideWindow() override { log.emplace_back("drill window gone"); }
    void noRun() override { log.emplace_back("practice"); }
    void showNotice() override { log.emplace_back("notice"); }
    void hideNotice() override { log.emplace_back("notice gone"); }
    void runEnded() override { log.emplace_back("summary"); }
};

// A unit start from the practice screen over the drill fixtures' content, with a user file whose
// limit was 15 minutes and a chosen limit of 5.
struct UnitStartRig : TestWorld {
    StartView view;
    DrillRun run{m, view};

    UnitStartRig() {
        atDrillContent(m, dir);
        m.s.modulenum = 0;
        for (std::size_t i = 0; i < std::size(kUnitNames); ++i) m.s.unitnames[i] = kUnitNames[i];
        m.s.timelimit = 300;
        m.s.unitnum = 0;
        writeFile(userFile(), kUserBefore);
        boxes.onShow([this](const FakeBoxes::Shown& box) { view.log.push_back("box: " + box.text); });
    }
    bool start(Unit unit, const RunStart& standIn = {}) {
        return startUnit(m, run, view, static_cast<int>(unit), standIn);
    }
    std::string userFile() const { return dir / "data/user.txt"; }
    std::string unitFile(Unit unit) const {
        return std::string(VANTARO_FIXTURES "/drill/content/Grammar/") + kUnitNames[unit] + ".txt";
    }
    std::string record() const {
        const std::string path = dir / "data/record.txt";
        return pathExists(path) ? readFile(path) : std::string();
    }

    static constexpr const char* kUserBefore = "Ann\r\n 15 \r\n";
    static constexpr const char* kUserAfter = "Ann\r\n 5 \r\n";
};

using Log = std::vector<std::string>;

}  // namespace

TEST(UnitStart, AStartedRunShowsTheNoticeThenTheFirstFrameAndKeepsTheNewLimit) {
    UnitStartRig rig;
    rig.random.values = {0.9f, 0.5f, 0.1f};
    EXPECT_TRUE(rig.start(Order));
    EXPECT_EQ(rig.view.log, (Log{"notice", "drill window", "frame: Frame zero", "notice gone"}));
    EXPECT_TRUE(rig.view.timerOn);
    EXPECT_EQ(rig.run.stage(), DrillStage::Question);
    EXPECT_EQ(rig.m.s.unitnum, Order);
    EXPECT_EQ(readFile(rig.userFile()), UnitStartRig::kUserAfter);
    EXPECT_TRUE(replacementsIn(rig.dir / "data").empty());
}

// Each way a start fails: one box, no run, no record, the timer stopped and the practice screen
// where it was, in the order the learner meets them.
TEST(UnitStart, EachFailureIsToldInOneBoxAndLeavesNoRun) {
    struct Case {
        const char* name;
        Unit unit;
        std::function<void(UnitStartRig&)> prepare;
        std::function<Log(const UnitStartRig&)> log;
        // What it holds after; nothing for a failed flush, which the disk double makes fail after
        // the real flush has run on its own thread, so that either file may be there.
        std::function<std::optional<std::string>(const UnitStartRig&)> userFile;
        std::int16_t unitnum;  // -1: the counters reset
    };
    const Case cases[] = {
        {"a unit that breaks its format", Broken, [](UnitStartRig&) {},
         [](const UnitStartRig& r) {
             return Log{"notice",
                        "box: The file " + r.unitFile(Broken) +
                            ", line 3, cannot be used.\rThe file ends inside the frame that begins at line 3, "
                            "before the marker line that closes it.",
                        "practice", "notice gone"};
         },
         [](const UnitStartRig&) { return UnitStartRig::kUserAfter; }, -1},
        {"a unit file the disk cannot read", Order,
         [](UnitStartRig& r) {
             r.disk.fail({DiskOp::ReadLine, "Order.txt", 0, 57, 1});
         },
         [](const UnitStartRig& r) {
             return Log{"notice", "box: The file " + r.unitFile(Order) + ", cannot be used.\rDevice I/O error",
                        "practice", "notice gone"};
         },
         [](const UnitStartRig&) { return UnitStartRig::kUserAfter; }, -1},
        {"no user file", Order, [](UnitStartRig& r) { std::remove(r.userFile().c_str()); },
         [](const UnitStartRig& r) {
             return Log{"box: The file " + r.userFile() + ", cannot be used.\rThe user file does not exist."};
         },
         [](const UnitStartRig&) { return std::string("(none)"); }, 0},
        {"a user file the disk cannot read", Order,
         [](UnitStartRig& r) {
             r.disk.fail({DiskOp::Open, "user.txt", 0, 57, 1});
         },
         [](const UnitStartRig& r) {
             return Log{"box: The file " + r.userFile() + ", cannot be used.\rDevice I/O error"};
         },
         [](const UnitStartRig&) { return UnitStartRig::kUserBefore; }, 0},
        {"a user file that cannot be written", Order,
         [](UnitStartRig& r) {
             r.disk.fail({DiskOp::WriteLine, "", 0, 61, 1});
         },
         [](const UnitStartRig& r) { return Log{"box: The file " + r.userFile() + ", cannot be used.\rDisk full"}; },
         [](const UnitStartRig&) { return UnitStartRig::kUserBefore; }, 0},
        // The run has started before the flush fails: it is taken back before its window paints.
        {"a user file whose flush fails", Order,
         [](UnitStartRig& r) {
             r.random.values = {0.9f, 0.5f, 0.1f};
             r.disk.fail({DiskOp::FinishClose, "user.txt", 0, 61, 1});
         },
         [](const UnitStartRig& r) {
             return Log{
                 "notice",      "drill window",      "frame: Frame zero",
                 "notice gone", "drill window gone", "box: The file " + r.userFile() + ", cannot be used.\rDisk full"};
         },
         [](const UnitStartRig&) { return std::optional<std::string>(); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitStartRig rig;
        c.prepare(rig);
        EXPECT_FALSE(rig.start(c.unit));
        EXPECT_EQ(rig.view.log, c.log(rig));
        EXPECT_EQ(rig.boxes.shown().size(), 1u);
        EXPECT_FALSE(rig.view.timerOn);
        EXPECT_EQ(rig.run.stage(), DrillStage::Idle);
        EXPECT_EQ(rig.m.s.unitnum, c.unitnum);
        if (const auto after = c.userFile(rig)) {
            EXPECT_EQ(pathExists(rig.userFile()) ? readFile(rig.userFile()) : "(none)", *after);
        }
        // A press after a failed start moves nothing, and no record is written.
        rig.run.answer();
        rig.run.stop();
        EXPECT_EQ(rig.record(), "");
        EXPECT_EQ(rig.view.log.back(), c.log(rig).back());
    }
}

TEST(UnitStart, AUnitNameThatLeavesItsFolderIsToldAgainstTheUnitListAndNothingIsTouched) {
    UnitStartRig rig;
    rig.m.s.unitnames[Order] = "..";
    const int opens = rig.disk.count(DiskOp::Open);
    EXPECT_FALSE(rig.start(Order));
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_EQ(rig.boxes.last().text, "The file " VANTARO_FIXTURES
                                     "/drill/content/Grammar/units.txt, cannot be used.\rThe unit name \"..\" "
                                     "cannot be used: it would lead outside its folder.");
    EXPECT_EQ(readFile(rig.userFile()), UnitStartRig::kUserBefore);
    EXPECT_EQ(rig.disk.count(DiskOp::Open), opens);
}

TEST(UnitStart, AllFramesRemovedIsNoErrorAndTheNewLimitStays) {
    UnitStartRig rig;
    EXPECT_FALSE(rig.start(Empty));
    EXPECT_EQ(rig.view.log,
              (Log{"notice", "box: All the frames are removed from this deck.", "practice", "notice gone"}));
    EXPECT_EQ(rig.m.s.unitnum, -1);
    EXPECT_EQ(readFile(rig.userFile()), UnitStartRig::kUserAfter);
}

// What escapes the run's start is told after the user file is settled, against the unit file.
TEST(UnitStart, AnErrorOutOfTheRunsStartIsToldOnceAfterTheFlush) {
    UnitStartRig rig;
    EXPECT_FALSE(rig.start(Order, [&] {
        rig.view.log.emplace_back("stand-in");
        throw ProgramError::of(errnum::DeviceIO);
        return true;
    }));
    EXPECT_EQ(rig.view.log, (Log{"notice", "stand-in", "notice gone",
                                 "box: The file " + rig.unitFile(Order) + ", cannot be used.\rDevice I/O error"}));
    EXPECT_EQ(readFile(rig.userFile()), UnitStartRig::kUserAfter);
}

// A stand-in reads nothing itself: the unit start around it still writes the limit, shows the
// notice while it runs, and takes its run back when the flush fails.
TEST(UnitStart, AStandInRunsWhileTheNoticeIsUpAndTheNewUserFileIsBeingFlushed) {
    UnitStartRig rig;
    rig.disk.fail({DiskOp::FinishClose, "user.txt", 0, 61, 1});
    bool noticeUp = false;
    EXPECT_FALSE(rig.start(Short, [&] {
        noticeUp = rig.view.log == Log{"notice"};
        return rig.m.s.unitnum == Short;
    }));
    EXPECT_TRUE(noticeUp);
    EXPECT_EQ(rig.view.log, (Log{"notice", "notice gone", "drill window gone",
                                 "box: The file " + rig.userFile() + ", cannot be used.\rDisk full"}));
    EXPECT_EQ(rig.m.s.unitnum, -1);
}
