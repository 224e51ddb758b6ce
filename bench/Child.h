#pragma once
#include <map>
#include <string>
#include <vector>

// Measurements that need a fresh process: the bench binary starts itself (or a neighbour
// program) as a child, which prints "name value" lines on its standard output.

// Nanoseconds of the monotonic clock, the same in every process of the machine.
long long monotonicNanos();

struct ChildResult {
    long long startedAt = 0;  // the parent's clock right before the child was started
    std::map<std::string, long long> values;
};

// Runs the program with the arguments and waits for it; throws when it fails.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args);
// This very program.
std::string selfProgram();
// A program built beside this one.
std::string siblingProgram(const std::string& name);

// This process's own peak resident memory in kB (VmHWM). getrusage's ru_maxrss would not do in a
// spawned child: Linux keeps the parent's peak in it across the exec.
long long ownPeakKilobytes();

// Runs a child mode when argv asks for one; returns -1 when it does not.
int runChildMode(int argc, char** argv);

inline constexpr const char* kChildFlag = "--vantaro-child";
