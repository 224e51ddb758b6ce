#pragma once
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Programs started as children by the tests and the benchmarks: the built programs, the bench's
// own child modes, the tools of the system. Plain POSIX, so that a test without Qt and a figure
// whose clock must not wait on an event loop can use it alike.

// Nanoseconds of the monotonic clock, the same in every process of the machine: a child's stamps
// compare with its parent's.
long long monotonicNanos();

// This very program.
std::string selfProgram();
// A program built beside this one.
std::string siblingProgram(const std::string& name);

// The child's environment: the parent's, with each name here set to its value, or removed when
// it has none.
using EnvironmentChange = std::map<std::string, std::optional<std::string>>;

// A child with a pipe to its standard input and one from its standard output. A program without
// a slash in its name is looked up on PATH. A child still running at the end is sent SIGTERM and
// waited for.
class ChildProcess {
public:
    // Where the child's standard error goes.
    enum class Errors {
        Inherited,   // where the parent's goes
        WithOutput,  // into the output pipe, in the order written
        Apart,       // into a pipe of its own
    };
    // Starts the program; throws when it cannot.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const EnvironmentChange& env = {},
                 Errors errors = Errors::Apart);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The parent's clock right before the child was started.
    long long startedAt() const { return startedAt_; }
    pid_t pid() const { return pid_; }
    int inputFd() const { return in_; }
    int outputFd() const { return out_; }
    int errorFd() const { return err_; }  // -1 unless Errors::Apart

    // The child sees the end of its input.
    void closeInput();
    // Waits for the child's end, its input closed first; the status as waitpid gives it.
    int wait();
    // Ends the child at once (SIGKILL); wait() then takes its end.
    void kill();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    long long startedAt_ = 0;
};

// How a child run to its end ended.
struct ChildEnd {
    long long startedAt = 0;  // the parent's clock right before the child was started
    bool timedOut = false;    // it did not end in time and was killed
    int status = 0;           // as waitpid gives it
    std::string out, err;     // all the child wrote; err stays empty with Errors::WithOutput

    bool exitedWith(int code) const;
    // Ended by a signal (a crash, or the kill at the time-out).
    bool signalled() const;
};

// Runs the program with its input at its end, reads what it writes until it ends and waits for
// it; after timeoutMs (none when negative) the child is killed.
ChildEnd runProcess(const std::string& program, const std::vector<std::string>& args, const EnvironmentChange& env = {},
                    ChildProcess::Errors errors = ChildProcess::Errors::Apart, int timeoutMs = -1);
