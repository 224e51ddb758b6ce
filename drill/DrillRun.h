#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "drill/DrillState.h"
#include "drill/FrameOrder.h"
#include "drill/RunFrames.h"

class Module1;

// Which of the frame's buttons show. Previous and Stop always do.
struct DrillButtons {
    bool answer = false;
    bool right = false;
    bool wrong = false;
    bool remove = false;
    bool operator==(const DrillButtons&) const = default;
};

// What a drill run tells its window.
class DrillView {
public:
    virtual ~DrillView() = default;
    // The start of a run: the scratch box and the question emptied, the unit named.
    virtual void clearFrame(const std::string& unitCaption) = 0;
    // A frame's question, with the keyboard focus in the scratch box and the scratch box and the
    // answer lines emptied.
    virtual void showQuestion(const std::string& question) = 0;
    // The model answer of the frame on screen, line by line.
    virtual void showAnswer(const AnswerLines& lines) = 0;
    virtual void showButtons(const DrillButtons& buttons) = 0;
    // The window's Timer1 runs, its next tick due after `next`; or it stops.
    virtual void startTimer1(std::chrono::milliseconds next) = 0;
    virtual void stopTimer1() = 0;
    // The drill window comes up, before the first frame shows.
    virtual void showWindow() = 0;
    // The drill window goes away: a start taken back.
    virtual void hideWindow() = 0;
    // No run started: the practice screen shows again.
    virtual void noRun() = 0;
    // The loading notice, on the screen at once, while the unit is read; then gone.
    virtual void showNotice() = 0;
    virtual void hideNotice() = 0;
    // The run has ended and its record is written: on to the summary.
    virtual void runEnded() = 0;
};

// Where a run stands: which frame buttons a press can reach.
enum class DrillStage { Idle, Question, Answer };

// One drill run at the unit unitnum, from its start to its record. Outside a run every press
// does nothing; Answer acts only on a question, Right and Wrong only on a revealed answer, so a
// frame is never counted unseen; Remove takes the frame on screen, and only from a unit that
// lets frames be removed.
class DrillRun : private DeckHooks {
public:
    static constexpr std::chrono::seconds kTick{1};

    DrillRun(Module1& m, DrillView& view) : m_(m), view_(view) {}

    // Starts a run: both reading passes, the order, the removal list, the first frame. True when
    // the first frame shows; false when no frame is left or the unit cannot be read.
    bool start();
    // Starts error practice at the unit unitnum: the rows given alone (0-based, in file order),
    // each once a pass, without a time limit; it writes frame lines of its own kind and no record.
    // Rows the unit no longer has are left out. True when the first frame shows.
    bool startPractice(const std::vector<int>& rows);
    // Takes back a start whose window is not painted yet: no run, no record.
    void abandon();

    void answer();
    void right();
    void wrong();
    void previous();
    void remove();
    void stop();

    // One tick of Timer1: one more second, and the end of the run at the time limit.
    void tick();
    // Timer1 fired: every tick due by the steady clock is counted, however late the timer
    // came, and the timer is set for the next one. Tick n is due once n seconds have run since
    // the first frame showed; the time the timer is held while the removal list is written or
    // read again (and any box that asks for the disk meanwhile) does not run.
    void timerFired();

    DrillStage stage() const { return stage_; }
    DrillState& state() { return d_; }
    // The kind of the run under way or last ended, and the frames it marked.
    RunKind kind() const { return kind_; }
    const RunFrames& marked() const { return frames_; }
    // The rows error practice after this run goes through: those marked wrong in a timing; in
    // error practice, those still wrong, whose last mark was Wrong.
    std::vector<int> errorsToDrill() const;

private:
    bool begin(RunKind kind, const std::vector<int>& rows);
    void nextframe();
    void showframe(int frame);
    // Ends a run whose deck holds no frame left to show.
    void noFramesRemaining();
    void enddrill();

    // The run's clock: started at the first frame, held while a box may ask for the disk.
    void startRunClock();
    void holdRunClock() override;
    void resumeRunClock() override;
    void scheduleNextTick(std::chrono::nanoseconds now);

    void reloadRemoved() override;

    Module1& m_;
    DrillView& view_;
    DrillState d_;
    DrillStage stage_ = DrillStage::Idle;

    std::chrono::nanoseconds base_{0};  // tick n is due at base_ + n seconds
    std::chrono::nanoseconds heldAt_{0};
    bool held_ = false;
    std::int64_t ticks_ = 0;  // ticks of this run

    RunKind kind_ = RunKind::Timing;
    double limit_ = -1;  // the run's time limit in seconds; -1 for none
    int pass_ = 0;       // passes through the deck begun, from 0
    RunFrames frames_;
};
