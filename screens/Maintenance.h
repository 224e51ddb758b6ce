#pragma once
#include "screens/ProgramWindow.h"

class Screens;

// TODO: filled by its own issue.
class Maintenance : public ProgramWindow {
public:
    Maintenance(Module1& m, Screens& screens);
    void refreshList();
private:
    Screens& screens_;
};
