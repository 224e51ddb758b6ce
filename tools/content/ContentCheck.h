#pragma once
#include <string>
#include <vector>

class Disk;

// What the content check finds in a content folder, read exactly as the drill program reads it.
// A note is no fault of the content as it stands: what would stop it being enciphered, told
// only when asked for.
enum class Severity { Error, Warning, Note };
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
    bool notesAsked = false;
    int errors() const;
    int warnings() const;
    int notes() const;
};

struct CheckOptions {
    // The plain content is to be enciphered: a note for each file with lines the cipher cannot
    // take, once, at the first of them.
    bool willEncrypt = false;
};

CheckReport checkContent(Disk& disk, const std::string& key, const std::string& folder,
                         const CheckOptions& options = {});

// One line a problem, "FILE:LINE: error: ..." (no LINE for a whole file), and the summary last
// (with the notes when they were asked for).
std::string reportText(const CheckReport& report);
