#include "screens/Form2.h"

#include "screens/Screens.h"

Form2::Form2(Module1& m, Screens& screens) : ProgramWindow(m, "Form2", "Practice", 9480, 6480), screens_(screens) {}
void Form2::Init() {}
