#pragma once
#include <string>
#include <vector>

class Disk;

// A content folder as the content tools see it: its module list, and the lists and files of
// its modules. Names are text (UTF-8), which is also how they name folders and files.

std::string joinPath(const std::string& folder, const std::string& name);
std::string unitExtension(bool encrypted);

struct ModuleListFile {
    std::string path;
    bool exists = false;
    std::vector<std::string> stored;  // the lines as the file holds them
    std::vector<std::string> names;   // the module names, switch lines left out
    std::vector<int> lines;           // the line of each name, from 1
    bool encrypted = false;           // a switch line "ENCRYPT" in any letter case
};
// modules.txt of the folder; a folder without one gives an empty list that does not exist.
ModuleListFile readModuleListFile(Disk& disk, const std::string& folder);

struct UnitListFile {
    std::string path;
    bool exists = false;
    std::vector<std::string> plain;  // the lines as stored, deciphered when the content is enciphered
    std::vector<std::string> names;  // the unit names as text
};
// The unit list of a module; a module without one gives an empty list that does not exist.
UnitListFile readUnitListFile(Disk& disk, const std::string& folder, const std::string& module, bool encrypted,
                              const std::string& key);

// What keeps a name from being a module or unit name made by the tools (a separator, "." or
// "..", a line break, blanks at either end, the empty name, the switch word for a module, the
// unit list's own name in any letter case for a unit); empty when nothing does.
std::string nameFault(const std::string& name, bool module);
// Whether two names differ only in letter case (ASCII) or by blanks at either end, which a
// learner cannot tell apart on the buttons and some file systems cannot either.
bool lookAlike(const std::string& a, const std::string& b);
// What lookAlike compares: the name without outer blanks, ASCII letters lowered.
std::string trimmedLowered(const std::string& name);
