#pragma once
#include "screens/ProgramWindow.h"

class Screens;

// TODO: filled by its own issue.
class Form2 : public ProgramWindow {
public:
    Form2(Module1& m, Screens& screens);
    void Init();
private:
    Screens& screens_;
};
