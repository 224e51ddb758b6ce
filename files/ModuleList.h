#pragma once
#include <string>
#include <vector>

class Disk;
class FileSteps;

inline constexpr const char* kModuleListFile = "modules.txt";
inline constexpr int kModuleButtons = 24;

// Whether a line of the module list is the switch line: "ENCRYPT" in any letter case, no blanks.
bool isEncryptLine(const std::string& line);

// What the module list tells while it is read, for a screen that fills its buttons as the lines
// come: the captions stand before the last line is read.
class ModuleListWatch {
public:
    virtual ~ModuleListWatch() = default;
    // The switch line: the content is enciphered.
    virtual void cipherSwitch() {}
    // A module by its index; one that a later line changes (a list that turns out to be
    // Windows-1252) is told again with its new text.
    virtual void module(int /*index*/, const std::string& /*name*/) {}
    // Every line read, before the list is closed.
    virtual void listed(int /*count*/) {}
};

// The module list as read.
struct ModuleList {
    std::vector<std::string> names;
    bool encrypted = false;
};

// Reads folder/modules.txt, each name made text by the text rule, every disk step run by steps:
// a step the drill program's policy skips keeps the line before it, and a skipped end test reads
// on as if more lines followed.
ModuleList readModuleList(Disk& disk, const std::string& folder, FileSteps& steps, ModuleListWatch& watch);
