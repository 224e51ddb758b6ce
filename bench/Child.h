#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/testing/ChildProcess.h"
#include "platform/testing/ProcessMemory.h"

// Measurements that need a fresh process: the bench binary starts itself (or a neighbour
// program) as a child, which prints "name value" lines on its standard output.

struct ChildResult {
    long long startedAt = 0;  // the parent's clock right before the child was started
    std::map<std::string, long long> values;
};

// Runs the program with the arguments and waits for it; throws when it fails.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args);

// Runs a child mode when argv asks for one; returns -1 when it does not.
int runChildMode(int argc, char** argv);

inline constexpr const char* kChildFlag = "--vantaro-child";
