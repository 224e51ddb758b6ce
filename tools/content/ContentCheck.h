#pragma once
#include <string>
#include <vector>

class Disk;

// What the content check finds in a content folder, read exactly as the drill program reads it.
enum class Severity { Error, Warning };
struct CheckProblem {
    Severity severity = Severity::Error;
    std::string file;  // where to look
    int line = 0;      // 0: the file as a whole
    std::string what;
    // For an error: the file the drill program's box names as the one it cannot use (a list
    // when the fault is a name in it), or the module list when the program would end.
    std::string refused;
};

struct CheckReport {
    std::vector<CheckProblem> problems;  // in the order the drill program meets them
    int modules = 0;
    int units = 0;
    int frames = 0;     // of the units that can be drilled
    bool ends = false;  // the program would end at its start
    int errors() const;
    int warnings() const;
};

CheckReport checkContent(Disk& disk, const std::string& key, const std::string& folder);

// One line a problem, "FILE:LINE: error: ..." (no LINE for a whole file), and the summary last.
std::string reportText(const CheckReport& report);
