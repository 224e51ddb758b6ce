/*
 * Runs one drill from reading the unit to writing its record, with stage_ deciding which presses
 * and timer events count. The free nextframe of FrameOrder moves pos through the deck and calls
 * back through DeckHooks when a fresh pass begins. Question and answer then alternate until the
 * time limit, Stop or an empty deck leads to enddrill. The counters live in the shared state, the
 * deck in d_, and seconds are counted from base_, which moves forward by any time held.
 */
#include "drill/DrillRun.h"

#include <algorithm>

#include "core/ContentErrors.h"
#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "drill/FrameInstructions.h"
#include "drill/RemovedFrames.h"
#include "drill/RunRecord.h"
#include "drill/UnitLoad.h"
#include "files/RecordLog.h"
#include "files/RemovalList.h"
#include "files/UnitFile.h"
#include "platform/Boxes.h"
#include "platform/Clock.h"
#include "platform/ProgramError.h"
#include "platform/Random.h"

namespace {

constexpr DrillButtons kQuestionButtons{true, false, false, false};

const Frame& rowAt(const DrillState& d, int frame) { return d.frames[static_cast<std::size_t>(frame)]; }

}  // namespace

bool DrillRun::start() {
    m_.sys.random.seedFromClock();
    m_.s.numright = 0;
    m_.s.numwrong = 0;
    m_.s.numremoved = 0;
    // nextframe steps forward before it looks, so -1 makes position 0 the first one tried.
    d_.pos = -1;
    stage_ = DrillStage::Idle;
    view_.stopTimer1();
    view_.clearFrame("The Current Unit is: " + entry(m_.s.unitnames, m_.s.unitnum));

    try {
        // Counting comes first: it sets the frame count, switches and text code that the later
        // steps work from.
        countframes(m_, d_);
        loadframes(m_, d_);
        shuffleframes(d_, m_.sys.random);
        loadremoved(m_, d_);
    } catch (const ProgramError& error) {
        // A unit that cannot be read: say which file and what is wrong, and go back to the units.
        view_.stopTimer1();
        reportUnusableFile(m_, error, unitFilePath(m_));
        m_.resetcounts();
        view_.noRun();
        return false;
    }
    // countframes left the full count here: 20 frames with 3 list entries become 17.
    m_.s.framesleft = static_cast<std::int16_t>(m_.s.framesleft - d_.removedcount);

    if (d_.removedcount < d_.framecount) {
        view_.showWindow();
        nextframe();
        // nextframe may already have ended the run through noFramesRemaining; a timer started then
        // would serve no run.
        if (stage_ != DrillStage::Idle) startRunClock();
        return true;
    }
    m_.sys.boxes.ok("All the frames are removed from this deck.", kProgramTitle);
    m_.resetcounts();
    view_.noRun();
    return false;
}

void DrillRun::abandon() {
    stage_ = DrillStage::Idle;
    view_.stopTimer1();
    view_.hideWindow();
    m_.resetcounts();
}

void DrillRun::nextframe() {
    const int frame = ::nextframe(d_, m_.sys.random, *this);
    if (frame < 0) {
        noFramesRemaining();
        return;
    }
    showframe(frame);
}

void DrillRun::showframe(int frame) {
    const Frame& row = rowAt(d_, frame);
    view_.showQuestion(frameInstruction(row.type) + row.question);
    view_.showButtons(kQuestionButtons);
    stage_ = DrillStage::Question;
}

void DrillRun::noFramesRemaining() {
    view_.stopTimer1();
    m_.sys.boxes.ok("There are no frames remaining in this deck.", kProgramTitle);
    enddrill();
}

void DrillRun::answer() {
    if (stage_ != DrillStage::Question) return;
    view_.showAnswer(rowAt(d_, d_.order[static_cast<std::size_t>(d_.pos)]).answers);
    view_.showButtons({false, true, true, d_.removable});
    stage_ = DrillStage::Answer;
}

void DrillRun::right() {
    if (stage_ != DrillStage::Answer) return;
    ++m_.s.numright;
    nextframe();
}

void DrillRun::wrong() {
    if (stage_ != DrillStage::Answer) return;
    ++m_.s.numwrong;
    nextframe();
}

void DrillRun::previous() {
    if (stage_ == DrillStage::Idle) return;
    // From position 5, stepback leaves 3 and nextframe shows 4; if 4 is removed, it passes on to 5
    // again. The right and wrong counts stay as they are.
    stepback(d_);
    nextframe();
}

void DrillRun::remove() {
    if (stage_ == DrillStage::Idle || !d_.removable) return;
    const std::int16_t frame = d_.order[static_cast<std::size_t>(d_.pos)];
    // The append may ask for the disk; no tick may end the run while its box is open, and the
    // time the box stands counts for nothing.
    holdRunClock();
    appendremoved(m_, frame);
    resumeRunClock();

    // Entries start at 1, so the count goes up first. This happens even when the append was given
    // up, which keeps the frame out until the list is read again.
    ++d_.removedcount;
    d_.removed[static_cast<std::size_t>(d_.removedcount)] = frame;
    ++m_.s.numremoved;
    --m_.s.framesleft;
    if (m_.s.framesleft > 0) {
        nextframe();
        return;
    }
    noFramesRemaining();
}

void DrillRun::stop() {
    if (stage_ == DrillStage::Idle) return;
    view_.stopTimer1();
    enddrill();
}

void DrillRun::tick() {
    if (stage_ == DrillStage::Idle) return;
    ++ticks_;
    ++m_.s.elapsed;
    // A limit of -1 means none; with 300 the run ends on the 300th tick.
    if (m_.s.timelimit != -1 && m_.s.elapsed >= m_.s.timelimit) {
        view_.stopTimer1();
        enddrill();
    }
}

void DrillRun::timerFired() {
    if (stage_ == DrillStage::Idle || held_) return;
    const std::chrono::nanoseconds now = m_.sys.clock.steadyNow();
    // The division drops the fraction: 3.7 s after base_ gives 3, so with ticks_ at 1 two ticks
    // follow.
    const std::int64_t due = (now - base_) / kTick;
    while (stage_ != DrillStage::Idle && ticks_ < due) tick();
    if (stage_ != DrillStage::Idle) scheduleNextTick(now);
}

void DrillRun::enddrill() {
    // Set first, so that a press or tick arriving while writerecord has a box open finds no run.
    stage_ = DrillStage::Idle;
    clearrun(d_);
    writerecord(m_);
    view_.runEnded();
}

void DrillRun::startRunClock() {
    base_ = m_.sys.clock.steadyNow();
    ticks_ = 0;
    held_ = false;
    view_.startTimer1(kTick);
}

void DrillRun::holdRunClock() {
    // A second hold would overwrite heldAt_ and count time that was already held.
    if (held_) return;
    held_ = true;
    heldAt_ = m_.sys.clock.steadyNow();
    view_.stopTimer1();
}

void DrillRun::resumeRunClock() {
    if (!held_) return;
    held_ = false;
    const std::chrono::nanoseconds now = m_.sys.clock.steadyNow();
    // A hold from second 10 to second 25 moves base_ on by 15, so tick 11 falls due 15 seconds
    // later.
    base_ += now - heldAt_;
    scheduleNextTick(now);
}

void DrillRun::scheduleNextTick(std::chrono::nanoseconds now) {
    const std::chrono::nanoseconds untilDue = base_ + (ticks_ + 1) * kTick - now;
    // Rounded up, so the timer never fires before the tick is due.
    view_.startTimer1(std::chrono::ceil<std::chrono::milliseconds>(std::max(untilDue, std::chrono::nanoseconds{0})));
}

void DrillRun::reloadRemoved() { loadremoved(m_, d_); }
