#include "screens/Maintenance.h"

#include "screens/Screens.h"

Maintenance::Maintenance(Module1& m, Screens& screens) : ProgramWindow(m, "Maintenance", "Maintenance", 10185, 7245), screens_(screens) {}
void Maintenance::refreshList() {}
