#pragma once
#include <array>

#include "drill/DrillRun.h"
#include "drill/ReadAloud.h"
#include "drill/UnitStart.h"
#include "screens/ProgramWindow.h"

class Screens;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The drill window: the widgets and the timer of a drill run, which the engine DrillRun steps
// through. The moves to and from other windows are the Screens' own.
class Fluency : public ProgramWindow, private DrillView {
public:
    Fluency(Module1& m, Screens& screens);

    // Starts a drill run at the unit unitnum. True when the first frame shows; false when no frame
    // is left to show or the unit cannot be read (the practice screen is shown again).
    bool initalizefluency() { return run_.start(); }
    // A click on the unit button `index`: the whole unit start, with the run's own start or a
    // stand-in for it. True when the run started and stays.
    bool startUnit(int index, const RunStart& standIn) { return ::startUnit(m_, run_, *this, index, standIn); }
    // Error practice at the unit unitnum over the rows given, from the summary.
    bool startPractice(const std::vector<int>& rows) { return run_.startPractice(rows); }
    const DrillRun& run() const { return run_; }
    // A tick of Timer1: one more second, and the end of the run at the time limit.
    void Timer1_Timer() { run_.tick(); }

    DrillState& drill() { return run_.state(); }
    QTimer* timer() const { return Timer1_; }

    // The ruler the design captions show: the digits over and over, 75 in all, then "*".
    static std::string ruler();

    const ReadAloud& readAloud() const { return readAloud_; }

private:
    void clearFrame(const std::string& unitCaption) override;
    void showQuestion(const std::string& question) override;
    void showAnswer(const AnswerLines& lines) override;
    void showButtons(const DrillButtons& buttons) override;
    void startTimer1(std::chrono::milliseconds next) override;
    void stopTimer1() override;
    void showWindow() override;
    void hideWindow() override;
    void noRun() override;
    void showNotice() override;
    void hideNotice() override;
    void runEnded() override;
    // The box "Read aloud": on, off, or closed with the reason when speech cannot be heard.
    void addReadAloud();
    void readAloudChanged(bool on);
    void closeReadAloud(const std::string& why);
    // The box closed once the speech engine has stopped answering.
    void closeReadAloudIfSilent();
    // The voice of the module of the run, from its speech.txt.
    void takeModuleVoice();

    Screens& screens_;
    DrillRun run_{m_, *this};
    ReadAloud readAloud_;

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
    QCheckBox* readAloudBox_ = nullptr;
};
