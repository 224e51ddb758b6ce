#pragma once
#include <sys/types.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/ChildProcess.h"

// A child process spoken to line by line: commands on its standard input, answers read from its
// standard output as they come, each stamped with the clock when it was read. Its standard error
// goes where the parent's goes.
class LearnerChild {
public:
    struct Line {
        long long at = 0;
        std::string text;
    };

    // Starts the program with the arguments and the environment changed by env (name, value).
    LearnerChild(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env);

    long long startedAt() const { return child_.startedAt(); }
    pid_t pid() const { return child_.pid(); }
    int fd() const { return child_.outputFd(); }
    // Reads what the child has written so far; false once it has closed its output.
    bool drain();
    // Takes the oldest line not taken yet, if any.
    bool take(Line& line);
    void send(const std::string& command);
    // Waits for the child's end; its exit status, or -1 when it did not end normally.
    int wait();

private:
    ChildProcess child_;
    std::string partial_;
    std::deque<Line> lines_;
};
