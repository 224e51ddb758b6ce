#pragma once
#include <array>

#include "drill/DrillState.h"
#include "drill/FrameOrder.h"
#include "screens/ProgramWindow.h"

class Screens;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The drill window: one drill run at a unit against the clock.
class Fluency : public ProgramWindow {
public:
    Fluency(Module1& m, Screens& screens);

    // Starts a drill run at the unit unitnum. True when the first frame shows; false when no frame
    // is left to show or the unit cannot be read (the practice screen is shown again).
    bool initalizefluency();
    // Takes back a start whose window is not painted yet: no run, no record.
    void abandonStart();
    // Ends the run: empties the rows used, writes the record and passes to the summary screen.
    void enddrill();
    // A tick of Timer1: one more second, and the end of the run at the time limit.
    void Timer1_Timer();

    DrillState& drill() { return drill_; }
    QTimer* timer() const { return Timer1_; }

    // The ruler the design captions show: the digits over and over, 75 in all, then "*".
    static std::string ruler();

private:
    // What the frame order needs from this window at the end of the deck.
    class Deck : public DeckHooks {
    public:
        explicit Deck(Fluency& window) : window_(window) {}
        void stopTimer() override;
        void startTimer() override;
        void reloadRemoved() override;

    private:
        Fluency& window_;
    };

    void nextframe();
    void showframe(int frame);
    // Ends a run whose deck holds no frame left to show.
    void noFramesRemaining();

    void Answer_Click();
    void Right_Click();
    void Wrong_Click();
    void Previous_Click();
    void Skip_Click();
    void Stop_Click();
    void Timer1_Timeout();

    Screens& screens_;
    DrillState drill_;
    Deck deck_{*this};

    QLabel* Unit_ = nullptr;
    QLabel* QuestionBox_ = nullptr;
    QPlainTextEdit* Scratch_ = nullptr;
    std::array<QLabel*, kAnswerLines> AnswerBox_{};
    QPushButton* Answer_ = nullptr;
    QPushButton* Right_ = nullptr;
    QPushButton* Wrong_ = nullptr;
    QPushButton* Previous_ = nullptr;
    QPushButton* Skip_ = nullptr;
    QPushButton* Stop_ = nullptr;
    QTimer* Timer1_ = nullptr;
};
