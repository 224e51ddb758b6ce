#pragma once
#include "screens/ProgramWindow.h"

class Screens;

// TODO: filled by its own issue.
class Form1 : public ProgramWindow {
public:
    Form1(Module1& m, Screens& screens);
    void Init();
private:
    Screens& screens_;
};
