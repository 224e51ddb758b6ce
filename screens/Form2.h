#pragma once
#include <array>
#include <string>

#include "drill/UnitStart.h"
#include "screens/ProgramWindow.h"

class Screens;
class ProgramError;
class QLineEdit;

// The practice screen: the module's units, the time limit of the next drill run, and the ways
// on to another module, the maintenance screen or out of the program.
class Form2 : public ProgramWindow {
public:
    Form2(Module1& m, Screens& screens);

    // Fills the screen for the chosen module: its units, the last time limit, the title.
    void Init();

    // What a unit start calls to begin the drill run; empty means the drill window's
    // initalizefluency. Lets tests watch the screens while the run starts.
    void setDrillStart(RunStart start) { drillStart_ = std::move(start); }

    static constexpr int kUnitButtons = 24;

private:
    void loadunits();
    void readTimeLimit();
    void showStatus();
    void limitClicked(int index);
    void minutesChanged(const QString& text);
    void drillClicked(int index);
    void openMaintenance();

    // One box for a file this screen cannot use; the screen stays as far as it got.
    void report(const ProgramError& error, const std::string& path);

    Screens& screens_;
    QLabel* label2_ = nullptr;
    QLabel* title_ = nullptr;
    QLineEdit* text1_ = nullptr;
    std::array<QPushButton*, kUnitButtons> drill_{};
    RunStart drillStart_;
};
