#pragma once
#include "drill/DrillState.h"
#include "screens/ProgramWindow.h"

class Screens;

// TODO: filled by its own issue.
class Fluency : public ProgramWindow {
public:
    Fluency(Module1& m, Screens& screens);
    bool initalizefluency();
    DrillState& drill() { return drill_; }

private:
    Screens& screens_;
    DrillState drill_;
};
