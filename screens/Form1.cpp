#include "screens/Form1.h"

#include "screens/Screens.h"

Form1::Form1(Module1& m, Screens& screens) : ProgramWindow(m, "Form1", "Vantaro", 9480, 6390), screens_(screens) {}
void Form1::Init() {}
