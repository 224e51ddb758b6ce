#pragma once
#include <functional>
#include <string>

class ContentProblems;
class Module1;

// The practice screen's reading of the chosen module's unit list into unitnames, telling each
// unit to onUnit (index, name) as it is read, and again at the end when a later line changed its
// text. The first problem is thrown; the units read before stay.
void loadunitlist(Module1& m, const std::function<void(int, const std::string&)>& onUnit);

// The same reading, telling its problems instead, and the line of each unit.
void readunitlist(Module1& m, const std::function<void(int, const std::string&, int)>& onUnit,
                  ContentProblems& problems);
