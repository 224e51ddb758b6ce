#pragma once
#include <vector>

#include "screens/ProgramWindow.h"

class Screens;
class QLabel;
class QPushButton;

// The summary screen: the result of the drill run just ended, and the way on.
class Summary : public ProgramWindow {
public:
    Summary(Module1& m, Screens& screens);

    // Fills the unit, the aim, the frames left, the total time and, when time was counted, the rates.
    void screenrefresh();

private:
    void Command1_Click();  // Exit
    void Drill_Click();     // Select New Unit
    void Command2_Click();  // Select New Module
    void DrillErrors_Click();
    // The error practice line and the Drill Errors button, by the run just ended.
    void showRunKind();

    Screens& screens_;
    QLabel* UnitCaption_ = nullptr;
    QLabel* aim_ = nullptr;
    QLabel* numframes_ = nullptr;
    QLabel* minright_ = nullptr;
    QLabel* minwrong_ = nullptr;
    QLabel* totaltime_ = nullptr;
    QPushButton* Drill_ = nullptr;
    QLabel* practice_ = nullptr;
    QPushButton* DrillErrors_ = nullptr;
    std::vector<int> errors_;  // the rows Drill Errors goes through
};
