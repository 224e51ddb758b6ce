#pragma once
#include <functional>
#include <string>
#include <vector>

#include "files/ContentPlace.h"

class ContentProblems;
class Disk;

// The name of every module's unit list, before unitext: a unit of this name would have the list
// for its unit file.
inline constexpr const char* kUnitListStem = "units";

// The unit list of the module named: folder/module/units + unitext.
std::string unitListPath(const ContentPlace& place, const std::string& module);

// A module's unit list as read: the units in list order, each with the line it stands at.
struct UnitList {
    std::string path;
    std::vector<std::string> names;
    std::vector<int> lines;
};

// A unit as it is read (index, name, line).
using UnitTold = std::function<void(int, const std::string&, int)>;

// Reads the unit list of the module, whose name is checked first, deciphered when the content
// is enciphered and made text by the text rule, and tells each unit to onUnit as it is read; a
// unit whose name a later line changes (a list that turns out to be Windows-1252) is told again
// at the end. A missing list, a line too long to decipher, a name the list holds twice (told at
// its second line, which gives no unit) and a 25th line are problems naming the list and the
// line; the units read before stay. The drill program stops at the first problem; the content
// check goes on, past a line it cannot use and to the end of the list, with the warnings besides
// (a file that mixes text encodings) and, when asked for, the lines of plain content the cipher
// could not take.
UnitList readUnitList(Disk& disk, const ContentPlace& place, const std::string& module, ContentProblems& problems,
                      const UnitTold& onUnit = {});
