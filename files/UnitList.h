#pragma once
#include <functional>
#include <string>

class ContentProblems;
class Module1;

// The name of every module's unit list, before unitext: a unit of this name would have the list
// for its unit file.
inline constexpr const char* kUnitListStem = "units";

// The unit list of the module named: contentfolder/module/units + unitext.
std::string unitListPath(const Module1& m, const std::string& module);
// That of the chosen module, whose name is checked first.
std::string unitListPath(const Module1& m);

// Reads the unit list into unitnames, deciphered when the content is enciphered and made text by
// the text rule, and tells each unit to onUnit (index, name) as it is read; a unit whose name a
// later line changes (a list that turns out to be Windows-1252) is told again at the end. A
// missing list, a line too long to decipher and a 25th line are content errors naming the list
// and the line; the units read before stay.
void loadunitlist(Module1& m, const std::function<void(int, const std::string&)>& onUnit);

// The same reading, telling its problems instead: beside those, a name the list holds twice is an
// error, told at its second line, which gives no unit. Units (index, name, line) are told as
// loadunitlist tells them, again at the end when a later line changed their text. The drill program stops at the first
// problem (loadunitlist); the content check goes on, past a line it cannot use and to the end of
// the list, with the warnings besides (a file that mixes text encodings) and, when asked for,
// the lines of plain content the cipher could not take.
void readunitlist(Module1& m, const std::function<void(int, const std::string&, int)>& onUnit,
                  ContentProblems& problems);
