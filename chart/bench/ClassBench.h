#pragma once

namespace chart::bench {

// Runs the child mode that argv asks for (the class window shown in a fresh process, or the
// floor of a Qt program's start); -1 when it asks for none.
int runChildMode(int argc, char** argv);

}  // namespace chart::bench
