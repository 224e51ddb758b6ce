#include "screens/Summary.h"

#include "screens/Screens.h"

Summary::Summary(Module1& m, Screens& screens) : ProgramWindow(m, "Summary", "Summary", 9480, 7080), screens_(screens) {}
void Summary::screenrefresh() {}
