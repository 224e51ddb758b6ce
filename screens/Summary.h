#pragma once
#include "screens/ProgramWindow.h"

class Screens;

// TODO: filled by its own issue.
class Summary : public ProgramWindow {
public:
    Summary(Module1& m, Screens& screens);
    void screenrefresh();
private:
    Screens& screens_;
};
