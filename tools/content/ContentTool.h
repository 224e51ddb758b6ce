#pragma once
#include <string>
#include <vector>

class Disk;

// What the content tool says: standard output (the report of check, a table exported without
// -o) and standard error (problems that stop a command, notes). Messages show control characters
// escaped (shownLines); an exported table is as it is.
struct ToolOutput {
    std::string out;
    std::string err;
};

// The command line of vantaro-content (the arguments after the program name). Returns the exit
// status: 0 done, 1 problems found or nothing done, 2 a wrong command line.
int runContentTool(const std::vector<std::string>& arguments, Disk& disk, const std::string& key, ToolOutput& output);

// The synopsis, shown after a wrong command line too.
std::string contentToolUsage();
// --help: the synopsis, what each command does with an example, and the options.
std::string contentToolHelp();
