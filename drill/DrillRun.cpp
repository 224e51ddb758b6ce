#include "drill/DrillRun.h"

#include <algorithm>

#include "core/ContentErrors.h"
#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "drill/FrameInstructions.h"
#include "drill/FrameLines.h"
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

// Whether the run has a frame the removal list leaves: any for a timing, one of its own for error
// practice.
bool framesToShow(const DrillState& d, RunKind kind) {
    if (kind == RunKind::Timing) return d.removedcount < d.framecount;
    for (const std::int16_t row : d.only) {
        bool listed = false;
        for (int r = 1; r <= d.removedcount && !listed; ++r) listed = d.removed[static_cast<std::size_t>(r)] == row;
        if (!listed) return true;
    }
    return false;
}

}  // namespace

bool DrillRun::start() { return begin(RunKind::Timing, {}); }

bool DrillRun::startPractice(const std::vector<int>& rows) { return begin(RunKind::Practice, rows); }

bool DrillRun::begin(RunKind kind, const std::vector<int>& rows) {
    kind_ = kind;
    limit_ = kind == RunKind::Timing ? m_.s.timelimit : -1;
    pass_ = 0;
    frames_.clear();
    d_.only.clear();
    m_.sys.random.seedFromClock();
    m_.s.numright = 0;
    m_.s.numwrong = 0;
    m_.s.numremoved = 0;
    d_.pos = -1;
    stage_ = DrillStage::Idle;
    view_.stopTimer1();
    view_.clearFrame("The Current Unit is: " + entry(m_.s.unitnames, m_.s.unitnum));

    try {
        countframes(m_, d_);
        loadframes(m_, d_);
        for (const int row : rows)
            if (row >= 0 && row < d_.framecount) d_.only.push_back(static_cast<std::int16_t>(row));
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
    m_.s.framesleft = static_cast<std::int16_t>(m_.s.framesleft - d_.removedcount);

    if (framesToShow(d_, kind_)) {
        view_.showWindow();
        nextframe();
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
    frames_.shown(pass_, d_.pos, frame, m_.sys.clock.steadyNow());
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
    frames_.answered(m_.sys.clock.steadyNow());
    view_.showAnswer(rowAt(d_, d_.order[static_cast<std::size_t>(d_.pos)]).answers);
    view_.showButtons({false, true, true, d_.removable});
    stage_ = DrillStage::Answer;
}

void DrillRun::right() {
    if (stage_ != DrillStage::Answer) return;
    frames_.marked(FrameMark::Right, m_.sys.clock.steadyNow());
    ++m_.s.numright;
    nextframe();
}

void DrillRun::wrong() {
    if (stage_ != DrillStage::Answer) return;
    frames_.marked(FrameMark::Wrong, m_.sys.clock.steadyNow());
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
    frames_.marked(FrameMark::Removed, m_.sys.clock.steadyNow());
    // The append may ask for the disk; no tick may end the run while its box is open, and the
    // time the box stands counts for nothing.
    holdRunClock();
    appendremoved(m_, frame);
    resumeRunClock();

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
    if (limit_ != -1 && m_.s.elapsed >= limit_) {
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
    stage_ = DrillStage::Idle;
    // One moment for the record line and the frame lines, so that the chart can join them.
    const DateTime when = m_.sys.clock.now();
    // The frames' fingerprints are taken before the table is emptied.
    std::vector<FrameLine> lines = frameLines(m_, d_, frames_, kind_, when);
    clearrun(d_);
    d_.only.clear();
    if (kind_ == RunKind::Timing) writerecord(m_, when);
    writeframes(m_, std::move(lines));
    view_.runEnded();
}

std::vector<int> DrillRun::errorsToDrill() const {
    return kind_ == RunKind::Timing ? frames_.wrongFrames() : frames_.stillWrongFrames();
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

void DrillRun::reloadRemoved() {
    // Each fresh order is a new pass: its places are new places.
    ++pass_;
    loadremoved(m_, d_);
}
