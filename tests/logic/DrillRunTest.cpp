#include "drill/DrillRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <vector>

#include "drill/RemovedFrames.h"
#include "tests/support/DiskBox.h"
#include "tests/support/DrillContent.h"
#include "tests/support/TestWorld.h"

using namespace std::chrono_literals;

namespace {

enum Unit { Commas, Order, Locked, Long, Short, Empty, Broken, Single };
const char* const kUnitNames[] = {"Commas", "Order", "Locked", "Long", "Short", "Empty", "Broken", "Single"};

// The drill window as the run sees it: what it shows, where the learner is, and the timer.
class ScreenView : public DrillView {
public:
    std::string window = "practice";  // the practice screen starts every run
    std::string unit;
    std::string question;
    std::array<std::string, kAnswerLines> answers{};
    DrillButtons buttons;
    bool timerOn = false;
    std::chrono::milliseconds nextTick{0};
    int summaries = 0;

    void clearFrame(const std::string& unitCaption) override {
        question.clear();
        unit = unitCaption;
    }
    void showQuestion(const std::string& text) override {
        question = text;
        answers = {};
    }
    void showAnswer(const AnswerLines& lines) override {
        for (std::size_t k = 0; k < lines.size(); ++k) answers[k] = std::string(lines[k]);
    }
    void showButtons(const DrillButtons& shown) override { buttons = shown; }
    void startTimer1(std::chrono::milliseconds next) override {
        timerOn = true;
        nextTick = next;
    }
    void stopTimer1() override { timerOn = false; }
    void showWindow() override { window = "drill"; }
    void hideWindow() override { window = "practice"; }
    void noRun() override { window = "practice"; }
    // The loading notice belongs to the unit start around the run (UnitStartTest).
    void showNotice() override {}
    void hideNotice() override {}
    void runEnded() override {
        window = "summary";
        ++summaries;
    }

    // "drill: Frame one = one answer [Right Wrong Remove] timer"; elsewhere the window alone.
    std::string screen() const {
        if (window != "drill") return window;
        std::string out = "drill: " + question;
        std::string shown;
        for (const auto& line : answers)
            if (!line.empty()) shown += (shown.empty() ? "" : "|") + line;
        if (!shown.empty()) out += " = " + shown;
        out += " [";
        std::string names;
        auto add = [&names](bool on, const char* name) {
            if (on) names += (names.empty() ? "" : " ") + std::string(name);
        };
        add(buttons.answer, "Answer");
        add(buttons.right, "Right");
        add(buttons.wrong, "Wrong");
        add(buttons.remove, "Remove");
        out += names + "]";
        if (timerOn) out += " timer";
        return out;
    }
};

// A drill run over the drill fixtures' content, on a real temporary data folder.
struct DrillRunRig : TestWorld {
    ScreenView view;
    DrillRun run{m, view};

    DrillRunRig() {
        atDrillContent(m, dir);
        m.s.modulenum = 0;
        for (std::size_t i = 0; i < std::size(kUnitNames); ++i) m.s.unitnames[i] = kUnitNames[i];
        m.s.timelimit = -1;
        clock.time = DateTime{2007, 6, 15, 14, 3, 22, 5};
    }

    bool start(Unit unit, double limit = -1) {
        m.s.unitnum = static_cast<std::int16_t>(unit);
        m.s.timelimit = limit;
        return run.start();
    }
    // Presses and ticks: A Answer, R Right, W Wrong, X Remove, P Previous, S Stop, T<n> n ticks,
    // +<n> the steady clock n milliseconds on, F the timer firing now.
    void play(const std::string& script) {
        static const std::map<char, void (DrillRun::*)()> presses = {
            {'A', &DrillRun::answer}, {'R', &DrillRun::right},    {'W', &DrillRun::wrong},
            {'X', &DrillRun::remove}, {'P', &DrillRun::previous}, {'S', &DrillRun::stop}};
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            if (step[0] == 'T') {
                for (int i = std::stoi(step.substr(1)); i > 0; --i) run.tick();
                continue;
            }
            if (step[0] == '+') {
                clock.steady += std::chrono::milliseconds(std::stoll(step.substr(1)));
                continue;
            }
            if (step[0] == 'F') {
                run.timerFired();
                continue;
            }
            auto press = presses.find(step[0]);
            ASSERT_NE(press, presses.end()) << "no such step: " << step;
            (run.*press->second)();
        }
    }
    // The run's timer fires at this steady time.
    void fireAt(std::chrono::nanoseconds at) {
        clock.steady = at;
        run.timerFired();
    }
    std::string counts() const {
        return "right " + std::to_string(m.s.numright) + ", wrong " + std::to_string(m.s.numwrong) + ", removed " +
               std::to_string(m.s.numremoved) + ", left " + std::to_string(m.s.framesleft) + ", elapsed " +
               std::to_string(m.s.elapsed);
    }
    std::string removalList(const std::string& unit) const {
        const std::string path = dir / ("data/Grammar" + unit + ".skp");
        return pathExists(path) ? readFile(path) : std::string();
    }
    void writeRemovalList(const std::string& unit, const std::string& bytes) const {
        writeFile(dir / ("data/Grammar" + unit + ".skp"), bytes);
    }
    std::string record() const {
        const std::string path = dir / "data/record.txt";
        return pathExists(path) ? readFile(path) : std::string();
    }
    std::string frameLog() const {
        const std::string path = dir / "data/frames.txt";
        return pathExists(path) ? readFile(path) : std::string();
    }
};

const std::string kRecordStart = "Ann-Fri-06-15-2007-14:03:22-Grammar-";
const std::string kNoneRemaining = "There are no frames remaining in this deck.";
const std::string kAllRemoved = "All the frames are removed from this deck.";

}  // namespace

TEST(DrillRun, RunsFromPressesAndTicksToScreenCountsAndRecord) {
    struct Run {
        const char* name;
        Unit unit;
        double limit;
        std::string listBefore;  // the unit's removal list at the start; none when empty
        std::string script;
        bool started;
        std::string screen;
        std::string counts;
        std::string record;  // after the common start, or none
        std::string box;     // the one box shown, if any
        std::string listAfter;
    };
    const std::string three = "right 0, wrong 0, removed 0, left 3, elapsed 0";
    const Run runs[] = {
        {"the first frame", Order, -1, "", "", true, "drill: Frame zero [Answer] timer", three, "", "", ""},
        {"Answer reveals the answer", Order, -1, "", "A", true,
         "drill: Frame zero = zero answer [Right Wrong Remove] timer", three, "", "", ""},
        {"Right and Wrong count only a revealed answer", Order, -1, "", "R W", true, "drill: Frame zero [Answer] timer",
         three, "", "", ""},
        {"the deck starts again in file order", Order, -1, "", "A R A W A R", true, "drill: Frame zero [Answer] timer",
         "right 2, wrong 1, removed 0, left 3, elapsed 0", "", "", ""},
        {"Stop writes the record", Order, -1, "", "A R A W A R T30 S", true, "summary",
         "right 2, wrong 1, removed 0, left 3, elapsed 30", "Order-3-4-2-0-.5", "", ""},
        {"Stop before the first second writes none", Commas, -1, "", "A R S", true, "summary",
         "right 1, wrong 0, removed 0, left 3, elapsed 0", "", "", ""},
        {"Previous goes one back, reset to its question", Order, -1, "", "A W A P", true,
         "drill: Frame zero [Answer] timer", "right 0, wrong 1, removed 0, left 3, elapsed 0", "", "", ""},
        {"Previous at the first position shows the same frame", Order, -1, "", "A P", true,
         "drill: Frame zero [Answer] timer", three, "", "", ""},
        {"the 59th tick of a minute", Order, 60, "", "A R T59", true, "drill: Frame one [Answer] timer",
         "right 1, wrong 0, removed 0, left 3, elapsed 59", "", "", ""},
        {"the 60th tick of a minute ends the run", Order, 60, "", "A R T60", true, "summary",
         "right 1, wrong 0, removed 0, left 3, elapsed 60", "Order-3-1-0-0-1", "", ""},
        {"a fractional limit ends at the first tick past it", Order, 90.5, "", "T91", true, "summary",
         "right 0, wrong 0, removed 0, left 3, elapsed 91", "Order-3-0-0-0-1.52", "", ""},
        {"a limit of 0 ends at the first tick", Order, 0, "", "T1", true, "summary",
         "right 0, wrong 0, removed 0, left 3, elapsed 1", "Order-3-0-0-0-.02", "", ""},
        {"no limit: only Stop ends the run", Order, -1, "", "T5000", true, "drill: Frame zero [Answer] timer",
         "right 0, wrong 0, removed 0, left 3, elapsed 5000", "", "", ""},
        {"Remove appends the frame and moves on", Order, -1, "", "A X", true, "drill: Frame one [Answer] timer",
         "right 0, wrong 0, removed 1, left 2, elapsed 0", "", "", " 0 \r\n"},
        {"a listed frame never shows", Order, -1, " 1 \r\n", "A R A R A R", true, "drill: Frame two [Answer] timer",
         "right 3, wrong 0, removed 0, left 2, elapsed 0", "", "", " 1 \r\n"},
        {"removing the last frame left ends the run", Order, -1, " 0 \r\n", "T30 A X A X", true, "summary",
         "right 0, wrong 0, removed 2, left 0, elapsed 30", "Order-0-0-0-4-.5", kNoneRemaining,
         " 0 \r\n 1 \r\n 2 \r\n"},
        {"a noskip unit offers no Remove", Locked, -1, "", "A X", true, "drill: Locked zero = a [Right Wrong] timer",
         three, "", "", ""},
        {"every frame listed: no run", Order, -1, " 2 \r\n 0 \r\n 1 \r\n", "A R T5 S", false, "practice",
         "right 0, wrong 0, removed 0, left 0, elapsed 0", "", kAllRemoved, " 2 \r\n 0 \r\n 1 \r\n"},
        {"a unit without frames: no run", Empty, -1, "", "", false, "practice",
         "right 0, wrong 0, removed 0, left 0, elapsed 0", "", kAllRemoved, ""},
        {"a unit that breaks its format: no run", Broken, -1, "", "T5", false, "practice",
         "right 0, wrong 0, removed 0, left 0, elapsed 0", "",
         "The file " VANTARO_FIXTURES
         "/drill/content/Grammar/Broken.txt, line 3, cannot be used.\rThe file ends inside the frame that "
         "begins at line 3, before the marker line that closes it.",
         ""},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        DrillRunRig rig;
        rig.random.values = {0.9f, 0.5f, 0.1f};  // shuffled units keep file order
        const char* unitName = kUnitNames[r.unit];
        if (!r.listBefore.empty()) rig.writeRemovalList(unitName, r.listBefore);
        rig.m.s.numright = 7;  // left from an earlier run
        EXPECT_EQ(rig.start(r.unit, r.limit), r.started);
        rig.play(r.script);
        EXPECT_EQ(rig.view.screen(), r.screen);
        EXPECT_EQ(rig.counts(), r.counts);
        EXPECT_EQ(rig.record(), r.record.empty() ? "" : kRecordStart + r.record + "\r\n");
        EXPECT_EQ(rig.boxes.texts(), r.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.box});
        EXPECT_EQ(rig.removalList(unitName), r.listAfter);
        EXPECT_EQ(rig.view.summaries, r.screen == "summary" ? 1 : 0);
        if (r.started) EXPECT_EQ(rig.view.unit, std::string("The Current Unit is: ") + unitName);
        else EXPECT_EQ(rig.m.s.unitnum, -1);
        EXPECT_FALSE(rig.view.timerOn && r.screen.rfind("drill", 0) != 0) << "the timer runs only in a run";
    }
}

// Every press in every stage: the run moves only where the screen offers the button.
TEST(DrillRun, EveryButtonInEveryStage) {
    struct Stage {
        const char* name;
        Unit unit;
        const char* before;  // presses from the start of the run; "-" for no run started
    };
    const Stage stages[] = {
        {"no run", Order, "-"},         {"question", Order, ""}, {"answer", Order, "A"},
        {"noskip answer", Locked, "A"}, {"ended", Order, "S"},
    };
    const char* presses[] = {"A", "R", "W", "X", "P", "S", "T1"};
    // What each press leads to, by stage and press in the order above.
    const char* expected[][7] = {
        {"practice|0 0 0 0", "practice|0 0 0 0", "practice|0 0 0 0", "practice|0 0 0 0", "practice|0 0 0 0",
         "practice|0 0 0 0", "practice|0 0 0 0"},
        {"Frame zero = zero answer [Right Wrong Remove]|0 0 0 0", "Frame zero [Answer]|0 0 0 0",
         "Frame zero [Answer]|0 0 0 0", "Frame one [Answer]|0 0 1 0", "Frame zero [Answer]|0 0 0 0", "summary|0 0 0 0",
         "Frame zero [Answer]|0 0 0 1"},
        {"Frame zero = zero answer [Right Wrong Remove]|0 0 0 0", "Frame one [Answer]|1 0 0 0",
         "Frame one [Answer]|0 1 0 0", "Frame one [Answer]|0 0 1 0", "Frame zero [Answer]|0 0 0 0", "summary|0 0 0 0",
         "Frame zero = zero answer [Right Wrong Remove]|0 0 0 1"},
        {"Locked zero = a [Right Wrong]|0 0 0 0", "Locked one [Answer]|1 0 0 0", "Locked one [Answer]|0 1 0 0",
         "Locked zero = a [Right Wrong]|0 0 0 0", "Locked zero [Answer]|0 0 0 0", "summary|0 0 0 0",
         "Locked zero = a [Right Wrong]|0 0 0 1"},
        {"summary|0 0 0 0", "summary|0 0 0 0", "summary|0 0 0 0", "summary|0 0 0 0", "summary|0 0 0 0",
         "summary|0 0 0 0", "summary|0 0 0 0"},
    };
    for (std::size_t s = 0; s < std::size(stages); ++s) {
        for (std::size_t p = 0; p < std::size(presses); ++p) {
            SCOPED_TRACE(std::string(stages[s].name) + ", " + presses[p]);
            DrillRunRig rig;
            rig.random.values = {0.9f, 0.5f, 0.1f};
            rig.m.s.unitnum = static_cast<std::int16_t>(stages[s].unit);
            if (std::string(stages[s].before) != "-") {
                ASSERT_TRUE(rig.run.start());
                rig.play(stages[s].before);
            }
            const int summaries = rig.view.summaries;
            rig.play(presses[p]);
            std::string screen = rig.view.screen();
            if (screen.rfind("drill: ", 0) == 0) screen = screen.substr(7, screen.size() - 7 - 6);  // no " timer"
            const std::string got = screen + "|" + std::to_string(rig.m.s.numright) + " " +
                                    std::to_string(rig.m.s.numwrong) + " " + std::to_string(rig.m.s.numremoved) + " " +
                                    std::to_string(rig.m.s.elapsed);
            EXPECT_EQ(got, expected[s][p]);
            EXPECT_LE(rig.view.summaries - summaries, 1) << "a run ends once";
            if (std::string(stages[s].name) == "ended") {
                EXPECT_EQ(rig.view.summaries, 1);
            }
        }
    }
}

TEST(DrillRun, TheDeckStartsAgainWithAFreshOrderAndReadsTheListAgain) {
    DrillRunRig rig;
    // Keys by frame, falling: the first order is 1 2 0, the second 0 2 1.
    rig.random.values = {0.1f, 0.9f, 0.5f, 0.8f, 0.2f, 0.5f};
    ASSERT_TRUE(rig.start(Commas));
    EXPECT_EQ(rig.random.seeds, 1);
    const std::string questions[] = {"Put the comma in: Yes I know.", "First line of two\rsecond line",
                                     "Join: He came. He saw."};
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back(rig.view.question);
        rig.play("A R");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{questions[1], questions[2], questions[0], questions[0], questions[2],
                                              questions[1]}));
    EXPECT_EQ(rig.random.seeds, 1) << "seeded once a run, not at each fresh order";

    // A frame listed behind the run's back is gone from the next pass on.
    DrillRunRig file;
    ASSERT_TRUE(file.start(Order));
    file.writeRemovalList("Order", " 2 \r\n");
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        seen.push_back(file.view.question);
        file.play("A W");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Frame zero", "Frame one", "Frame two", "Frame zero", "Frame one",
                                              "Frame zero"}));
    EXPECT_EQ(file.m.s.framesleft, 3) << "frames left counts the run's own removals only";

    // A one-frame deck reads the list at every end of the deck.
    DrillRunRig single;
    ASSERT_TRUE(single.start(Single));
    const int looks = single.disk.count(DiskOp::FileExists);
    single.play("A R A W A R");
    EXPECT_EQ(single.view.screen(), "drill: Only frame [Answer] timer");
    EXPECT_EQ(single.disk.count(DiskOp::FileExists), looks + 3);
}

TEST(DrillRun, EndOfARunEmptiesEveryRowItUsed) {
    DrillRunRig rig;
    ASSERT_TRUE(rig.start(Long));
    rig.play("A");
    EXPECT_EQ(rig.view.answers[13], "long answer 13");
    rig.play("T3 S");
    const DrillState& d = rig.run.state();
    for (int r = 0; r <= d.framecount; ++r) {
        const Frame& frame = d.frames[static_cast<std::size_t>(r)];
        EXPECT_TRUE(frame.question.empty() && frame.type.empty()) << "row " << r;
        for (const auto& line : frame.answers) EXPECT_TRUE(line.empty()) << "row " << r;
        EXPECT_EQ(d.removed[static_cast<std::size_t>(r)], 0) << "row " << r;
    }
    ASSERT_TRUE(rig.start(Short));
    rig.play("A");
    EXPECT_EQ(rig.view.screen(), "drill: Short frame = short answer [Right Wrong Remove] timer");
}

// A failing append asks for the disk; Cancel goes on without the line. The frame is gone until the
// list is read again at the end of the deck, which does not hold it. No tick comes while a box stands.
TEST(DrillRun, AFailingAppendToTheRemovalListAsksForTheDiskAndTheRunGoesOn) {
    DrillRunRig rig;
    ASSERT_TRUE(rig.start(Order, 60));
    rig.play("T10");
    bool timerAtABox = false;
    rig.boxes.onShow([&](const FakeBoxes::Shown&) { timerAtABox |= rig.view.timerOn; });
    rig.disk.fail({DiskOp::Open, ".skp", 0, 57, -1});
    rig.boxes.answer(BoxAnswer::Ok);      // try again: it fails again
    rig.boxes.answer(BoxAnswer::Cancel);  // go on without the line
    rig.play("A X");
    ASSERT_EQ(rig.boxes.shown().size(), 2u);
    for (const auto& box : rig.boxes.shown()) expectDiskBox(box, 507);
    EXPECT_FALSE(timerAtABox);
    EXPECT_TRUE(rig.boxes.scriptUsedUp());
    EXPECT_EQ(rig.removalList("Order"), "");
    EXPECT_EQ(rig.view.screen(), "drill: Frame one [Answer] timer");
    EXPECT_EQ(rig.counts(), "right 0, wrong 0, removed 1, left 2, elapsed 10");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(rig.view.question);
        rig.play("A R");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Frame one", "Frame two", "Frame zero", "Frame one"}));
    EXPECT_EQ(rig.end.ends, 0);
}

TEST(DrillRun, TakingBackAStartLeavesNoRun) {
    DrillRunRig rig;
    ASSERT_TRUE(rig.start(Order));
    rig.run.abandon();
    EXPECT_EQ(rig.view.screen(), "practice");
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.m.s.unitnum, -1);
    rig.play("A R T5 S");
    EXPECT_EQ(rig.record(), "");
    EXPECT_EQ(rig.view.summaries, 0);
}

// Tick n is due n seconds after the first frame showed: a timer that fires late counts every
// second that has passed, once, and is set for the next one.
TEST(DrillRunSteadySeconds, LateTicksKeepTheRunToRealTime) {
    DrillRunRig rig;
    ASSERT_TRUE(rig.start(Order, 60));
    EXPECT_EQ(rig.view.nextTick, 1000ms);
    for (int n = 1; n < 60; ++n) {
        rig.fireAt(n * 1s + 40ms);  // every tick a little late
        ASSERT_EQ(rig.m.s.elapsed, n);
        ASSERT_EQ(rig.view.nextTick, 960ms) << "tick " << n;
    }
    rig.fireAt(60s + 40ms);
    EXPECT_EQ(rig.m.s.elapsed, 60);
    EXPECT_EQ(rig.view.screen(), "summary") << "60 ticks end 60 seconds after the start, not 62.4";
    EXPECT_FALSE(rig.view.timerOn);
}

TEST(DrillRunSteadySeconds, ATickTwoAndAHalfSecondsLateCountsEachSecondOnce) {
    DrillRunRig rig;
    rig.clock.steady = 100s;  // the steady clock counts from any moment
    ASSERT_TRUE(rig.start(Order));
    rig.fireAt(103500ms);
    EXPECT_EQ(rig.m.s.elapsed, 3);
    EXPECT_EQ(rig.view.nextTick, 500ms);
    rig.fireAt(103500ms);  // woken again at once: nothing more is due
    EXPECT_EQ(rig.m.s.elapsed, 3);
    EXPECT_EQ(rig.view.nextTick, 500ms);
    rig.fireAt(104s);
    EXPECT_EQ(rig.m.s.elapsed, 4);
    EXPECT_EQ(rig.view.nextTick, 1000ms);
}

TEST(DrillRunSteadySeconds, ABusyEventLoopLosesNoSecondAndTheLimitStillHolds) {
    struct Fire {
        std::chrono::nanoseconds at;
        int elapsed;
        std::chrono::milliseconds next;  // 0: the run has ended
    };
    const Fire fires[] = {
        {999ms, 0, 1ms},      // a wake just before the second: nothing counted
        {1s, 1, 1000ms},      // on time
        {1999999us, 1, 1ms},  // a fraction of a millisecond early: set for the rest
        {3700ms, 3, 300ms},   // the loop was busy for 1.7 s
        {4s, 4, 1000ms},      // back in step
        {9500ms, 6, 0ms},     // busy for 5.5 s: the limit of 6 ends the run at 6, not 9
        {20s, 6, 0ms},        // a late wake after the end counts nothing
    };
    DrillRunRig rig;
    ASSERT_TRUE(rig.start(Order, 6));
    for (const Fire& f : fires) {
        SCOPED_TRACE(std::chrono::duration<double>(f.at).count());
        rig.view.nextTick = 0ms;
        rig.fireAt(f.at);
        EXPECT_EQ(rig.m.s.elapsed, f.elapsed);
        EXPECT_EQ(rig.view.nextTick, f.next);
    }
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.view.summaries, 1);
    EXPECT_EQ(rig.record(), kRecordStart + "Order-3-0-0-0-.1\r\n");
}

// The time a box of the removal list stands counts for nothing, and the second under way goes
// on where it stood: at Remove and at the end of the deck alike.
TEST(DrillRunSteadySeconds, TheBoxesOfTheRemovalListHoldTheClock) {
    DrillRunRig rig;
    ASSERT_TRUE(rig.start(Order));
    bool timerAtABox = false;
    rig.boxes.onShow([&](const FakeBoxes::Shown&) {
        timerAtABox |= rig.view.timerOn;
        rig.clock.steady += 10s;  // the learner reads the box for ten seconds
    });

    rig.disk.fail({DiskOp::Open, ".skp", 0, 71, 1});
    rig.boxes.answer(BoxAnswer::Ok);
    rig.clock.steady = 400ms;
    rig.play("A X");  // frame zero, from 0.4 s to 10.4 s at the box
    EXPECT_EQ(rig.removalList("Order"), " 0 \r\n");
    EXPECT_TRUE(rig.view.timerOn);
    EXPECT_EQ(rig.view.nextTick, 600ms) << "what was left of the first second";
    rig.fireAt(11s);
    EXPECT_EQ(rig.m.s.elapsed, 1);

    rig.disk.fail({DiskOp::FileExists, ".skp", 0, 71, 1});
    rig.boxes.answer(BoxAnswer::Ok);
    rig.clock.steady = 11250ms;
    rig.play("A R A R");  // the end of the deck: the list read again, from 11.25 s to 21.25 s at the box
    EXPECT_EQ(rig.view.question, "Frame one");
    EXPECT_EQ(rig.view.nextTick, 750ms);
    rig.fireAt(21900ms);
    EXPECT_EQ(rig.m.s.elapsed, 1);
    rig.fireAt(22s);
    EXPECT_EQ(rig.m.s.elapsed, 2);
    EXPECT_FALSE(timerAtABox);
    EXPECT_EQ(rig.boxes.shown().size(), 2u);
}

namespace {

// The fingerprints of the fixture's frames: FNV-1a 32 over "question\nanswer\n".
const std::map<std::string, std::string> kPrints = {
    {"Order 1", "ccc30f64"},  {"Order 2", "770d5b2c"},  {"Order 3", "05d5c7c4"},
    {"Commas 1", "0b1c9595"}, {"Commas 3", "af89120c"}, {"Single 1", "00672ad2"},
};

// "Order 1 R 1200 300" as the frame log writes it for a run on the rig's day.
std::string frameLine(const std::string& unit, char kind, const std::string& brief) {
    std::istringstream in(brief);
    std::string frame, mark, answerMs, markMs;
    in >> frame >> mark >> answerMs >> markMs;
    return "2007-06-15\t14:03:22\tGrammar\t" + unit + "\t" + kind + "\t" + frame + "\t" +
           kPrints.at(unit + " " + frame) + "\t" + mark + "\t" + answerMs + "\t" + markMs + "\r\n";
}

std::string frameLines(const std::string& unit, char kind, const std::vector<std::string>& briefs) {
    std::string out;
    for (const auto& brief : briefs) out += frameLine(unit, kind, brief);
    return out;
}

}  // namespace

// Each frame marked in a run leaves one line with its mark and its two times, exact to the
// steady clock's millisecond; the lines go out at the run's end with the record line.
TEST(DrillRunFrameLog, EachMarkedFrameLeavesALineWithItsTimes) {
    struct Run {
        const char* name;
        Unit unit;
        double limit;
        std::string script;
        std::vector<std::string> lines;
        std::string screen;
        std::string box;
    };
    const Run runs[] = {
        {"Right and Wrong with their times",
         Order,
         -1,
         "+1200 A +300 R +2000 A +450 W +10 S",
         {"1 R 1200 300", "2 W 2000 450"},
         "summary",
         ""},
        {"a step back counts once, with its last mark and the times of its last showing",
         Order,
         -1,
         "+1000 A +100 W +500 P +700 A +200 R +300 A +50 R S",
         {"1 R 700 200", "2 R 300 50"},
         "summary",
         ""},
        {"Previous on an answer not marked yet leaves no line of it",
         Order,
         -1,
         "+100 A +100 R +100 A +100 P S",
         {"1 R 100 100"},
         "summary",
         ""},
        {"Remove at the question and at the answer",
         Order,
         -1,
         "+400 X +1000 A +250 X S",
         {"1 X 400 0", "2 X 1000 250"},
         "summary",
         ""},
        {"Stop on an answer shown leaves that frame out",
         Order,
         -1,
         "+100 A +100 R +100 A S",
         {"1 R 100 100"},
         "summary",
         ""},
        {"each pass through the deck counts anew",
         Order,
         -1,
         "+1 A +1 R +2 A +2 R +3 A +3 R +4 A +4 W S",
         {"1 R 1 1", "2 R 2 2", "3 R 3 3", "1 W 4 4"},
         "summary",
         ""},
        {"the time limit ends the run with the frame on screen unmarked",
         Order,
         2,
         "+500 A +500 R +600 A T2",
         {"1 R 500 500"},
         "summary",
         ""},
        {"removing the last frame left", Single, -1, "+300 A +200 X", {"1 X 300 200"}, "summary", kNoneRemaining},
        {"a mark before a late tick counts, the frame after it not",
         Order,
         60,
         "+59900 A +200 R +5 F",
         {"1 R 59900 200"},
         "summary",
         ""},
        {"no frame marked, no line", Order, -1, "+100 A T5 S", {}, "summary", ""},
        {"a run not ended writes nothing yet", Order, -1, "+100 A +100 R", {}, "drill: Frame one [Answer] timer", ""},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        DrillRunRig rig;
        rig.random.values = {0.9f, 0.5f, 0.1f};
        ASSERT_TRUE(rig.start(r.unit, r.limit));
        rig.play(r.script);
        EXPECT_EQ(rig.view.screen(), r.screen);
        EXPECT_EQ(rig.frameLog(), frameLines(kUnitNames[r.unit], 'T', r.lines));
        EXPECT_EQ(rig.boxes.texts(), r.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.box});
        EXPECT_EQ(rig.run.kind(), RunKind::Timing);
    }
}

TEST(DrillRunFrameLog, TheLinesOfARunGoInOneWriteBesideTheRecordLineAtTheSameMoment) {
    DrillRunRig rig;
    ASSERT_TRUE(rig.start(Order));
    rig.play("+10 A +10 W +20 A +20 R T30");
    const int writes = rig.disk.count(DiskOp::WriteLine);
    rig.clock.time = DateTime{2008, 1, 2, 3, 4, 5, 3};  // the moment the run ends
    rig.play("S");
    EXPECT_EQ(rig.disk.count(DiskOp::WriteLine) - writes, 3) << "record.txt, record.enc and frames.txt once each";
    EXPECT_EQ(rig.record(), "Ann-Wed-01-02-2008-03:04:05-Grammar-Order-3-2-2-0-.5\r\n");
    EXPECT_EQ(rig.frameLog(),
              "2008-01-02\t03:04:05\tGrammar\tOrder\tT\t1\tccc30f64\tW\t10\t10\r\n"
              "2008-01-02\t03:04:05\tGrammar\tOrder\tT\t2\t770d5b2c\tR\t20\t20\r\n");
    // A second run appends.
    ASSERT_TRUE(rig.start(Order));
    rig.play("A R S");
    EXPECT_EQ(rig.frameLog().substr(rig.frameLog().rfind("2008")),
              "2008-01-02\t03:04:05\tGrammar\tOrder\tT\t1\tccc30f64\tR\t0\t0\r\n");
}

// A box of the removal list holds the times as it holds the run's clock: Remove's own times are
// taken at the press, the next frame's question once the box is gone.
TEST(DrillRunFrameLog, TheBoxesOfTheRemovalListCountInNoFramesTime) {
    DrillRunRig rig;
    rig.boxes.onShow([&](const FakeBoxes::Shown&) { rig.clock.steady += 10s; });
    ASSERT_TRUE(rig.start(Order));
    rig.disk.fail({DiskOp::Open, ".skp", 0, 71, 1});
    rig.boxes.answer(BoxAnswer::Ok);
    rig.play("+100 A +100 X +300 A +50 R");
    rig.disk.fail({DiskOp::FileExists, ".skp", 0, 71, 1});
    rig.boxes.answer(BoxAnswer::Ok);
    rig.play("+70 A +30 R +5 A +5 R S");  // the end of the deck reads the list again, at a box
    EXPECT_EQ(rig.frameLog(), frameLines("Order", 'T', {"1 X 100 100", "2 R 300 50", "3 R 70 30", "2 R 5 5"}));
}

// Error practice: the frames given alone, once a pass, without a time limit; P lines and no record.
TEST(DrillRunErrorPractice, GoesThroughTheWrongFramesAloneAndWritesNoRecord) {
    DrillRunRig rig;
    ASSERT_TRUE(rig.start(Order, 60));
    rig.play("A W A R A W T30 S");
    EXPECT_EQ(rig.run.errorsToDrill(), (std::vector<int>{0, 2}));
    const std::string record = rig.record();
    const std::string timing = rig.frameLog();

    ASSERT_TRUE(rig.run.startPractice(rig.run.errorsToDrill()));
    EXPECT_EQ(rig.run.kind(), RunKind::Practice);
    std::vector<std::string> seen;
    for (const char* marks : {"+10 A +1 W", "+20 A +2 R", "+30 A +3 R"}) {
        seen.push_back(rig.view.question);
        rig.play(marks);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Frame zero", "Frame two", "Frame zero"}));
    rig.play("T100");
    EXPECT_EQ(rig.view.screen(), "drill: Frame two [Answer] timer") << "no time limit";
    rig.play("S");
    EXPECT_EQ(rig.view.screen(), "summary");
    EXPECT_EQ(rig.record(), record) << "no record line";
    EXPECT_EQ(rig.frameLog(), timing + frameLines("Order", 'P', {"1 W 10 1", "3 R 20 2", "1 R 30 3"}));
    EXPECT_EQ(rig.run.errorsToDrill(), std::vector<int>{}) << "frame 1 was right at its last try";
    EXPECT_EQ(rig.m.s.timelimit, 60) << "the setting stays for the next timing";

    // Still wrong at its last mark: offered again. The next timing has its limit again.
    ASSERT_TRUE(rig.run.startPractice({0, 2}));
    rig.play("A R A W S");
    EXPECT_EQ(rig.run.errorsToDrill(), std::vector<int>{2});
    ASSERT_TRUE(rig.start(Order, 60));
    EXPECT_EQ(rig.run.kind(), RunKind::Timing);
    rig.play("T60");
    EXPECT_EQ(rig.view.screen(), "summary");
}

TEST(DrillRunErrorPractice, ShuffledUnlessNorandRemoveAsTheUnitAllowsAndRowsGone) {
    // Commas is shuffled: each pass orders the practice frames alone, by their own keys.
    DrillRunRig shuffled;
    shuffled.random.values = {0.1f, 0.9f, 0.8f, 0.2f};
    shuffled.m.s.unitnum = Commas;
    ASSERT_TRUE(shuffled.run.startPractice({0, 2}));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(shuffled.view.question);
        shuffled.play("A R");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Join: He came. He saw.", "Put the comma in: Yes I know.",
                                              "Put the comma in: Yes I know.", "Join: He came. He saw."}));

    // Remove takes the frame from the deck for good, and the last one left ends the practice.
    DrillRunRig removing;
    removing.m.s.unitnum = Order;
    ASSERT_TRUE(removing.run.startPractice({1}));
    removing.play("+5 A +6 X");
    EXPECT_EQ(removing.view.screen(), "summary");
    EXPECT_EQ(removing.boxes.texts(), std::vector<std::string>{kNoneRemaining});
    EXPECT_EQ(removing.removalList("Order"), " 1 \r\n");
    EXPECT_EQ(removing.frameLog(), frameLines("Order", 'P', {"2 X 5 6"}));
    EXPECT_EQ(removing.record(), "");

    DrillRunRig locked;
    locked.m.s.unitnum = Locked;
    ASSERT_TRUE(locked.run.startPractice({0}));
    locked.play("A X");
    EXPECT_EQ(locked.view.screen(), "drill: Locked zero = a [Right Wrong] timer") << "noskip offers no Remove";

    // Rows the unit no longer has, or every row listed: no run.
    for (const std::vector<int>& rows : {std::vector<int>{7, 9}, std::vector<int>{0}}) {
        DrillRunRig gone;
        gone.writeRemovalList("Order", " 0 \r\n");
        gone.m.s.unitnum = Order;
        EXPECT_FALSE(gone.run.startPractice(rows));
        EXPECT_EQ(gone.view.screen(), "practice");
        EXPECT_EQ(gone.boxes.texts(), std::vector<std::string>{kAllRemoved});
    }
}
