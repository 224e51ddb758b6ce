#include "drill/window/Fluency.h"

#include "screens/Screens.h"

Fluency::Fluency(Module1& m, Screens& screens) : ProgramWindow(m, "Fluency", "Fluency", 9345, 7515), screens_(screens) {}

bool Fluency::initalizefluency() { return false; }
