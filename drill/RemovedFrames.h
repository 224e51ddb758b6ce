#pragma once
#include <cstdint>
#include <string>

class Module1;
struct DrillState;

// The chosen unit's removal list on the shared state.

// The chosen module's and unit's names as parts of the removal list's name: neither may lead out
// of the data folder, and together they must fit a folder entry. Content errors naming the list
// each came from.
void requireUsableNames(const Module1& m);
// data/ + module name + unit name + ".skp".
std::string removalListPath(const Module1& m);
// Appends a frame index; a failure asks for the disk (507) and never ends the run.
void appendremoved(Module1& m, std::int16_t frameIndex);
// Reads the unit's removal list into removed(1..removedcount), at most framecount entries.
void loadremoved(Module1& m, DrillState& d);
