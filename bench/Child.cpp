#include "bench/Child.h"

#include <sstream>
#include <stdexcept>

ChildResult runChild(const std::string& program, const std::vector<std::string>& args) {
    const ChildEnd end = runProcess(program, args, {}, ChildProcess::Errors::WithOutput);
    if (!end.exitedWith(0)) throw std::runtime_error(program + " failed; it said: " + end.out);
    ChildResult result;
    result.startedAt = end.startedAt;
    // Lines "name value"; anything else the child said (Qt's notes on standard error) is left.
    std::istringstream lines(end.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, rest;
        long long value = 0;
        if (fields >> name >> value && !(fields >> rest)) result.values[name] = value;
    }
    return result;
}
