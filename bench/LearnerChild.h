#pragma once
#include <sys/types.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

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
    ~LearnerChild();
    LearnerChild(const LearnerChild&) = delete;
    LearnerChild& operator=(const LearnerChild&) = delete;

    long long startedAt() const { return startedAt_; }
    pid_t pid() const { return pid_; }
    int fd() const { return out_; }
    // Reads what the child has written so far; false once it has closed its output.
    bool drain();
    // Takes the oldest line not taken yet, if any.
    bool take(Line& line);
    void send(const std::string& command);
    // Waits for the child's end; its exit status, or -1 when it did not end normally.
    int wait();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    long long startedAt_ = 0;
    std::string partial_;
    std::deque<Line> lines_;
};
