#pragma once
#include <array>
#include <string>

#include "core/ModuleScreen.h"
#include "files/ModuleList.h"
#include "screens/ProgramWindow.h"

class Screens;

// The module selection screen: one button per module of modules.txt and Exit. Its Init
// identifies the learner and fills the buttons.
class Form1 : public ProgramWindow, private ModuleButtons {
public:
    Form1(Module1& m, Screens& screens);

    void Init();

    void Command1_Click(int index);  // chooses a module
    void Exit_Click();

private:
    void setButtonCaption(int index, const std::string& caption) override;
    void hideFrom(int first) override;

    Screens& screens_;
    std::array<QPushButton*, kModuleButtons> Command1_{};
};
