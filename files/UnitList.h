#pragma once
#include <functional>
#include <string>

class Module1;

// The unit list of the module named: contentfolder/module/units + unitext.
std::string unitListPath(const Module1& m, const std::string& module);
// That of the chosen module, whose name is checked first.
std::string unitListPath(const Module1& m);

// Reads the unit list into unitnames, deciphered when the content is enciphered, and tells each
// unit to onUnit (index, name) as it is read. A missing list, a line too long to decipher and a
// 25th line are content errors naming the list and the line; the units read before stay.
void loadunitlist(Module1& m, const std::function<void(int, const std::string&)>& onUnit);
