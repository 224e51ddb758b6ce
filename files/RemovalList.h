#pragma once
#include <cstdint>
#include <string>

class Module1;
struct DrillState;

// data/ + module name + unit name + ".skp".
std::string removalListPath(const Module1& m);
// Appends a frame index; a failure asks for the disk (507) and never ends the run.
void appendremoved(Module1& m, std::int16_t frameIndex);
// Reads the unit's removal list into removed(1..removedcount), at most framecount entries.
void loadremoved(Module1& m, DrillState& d);
