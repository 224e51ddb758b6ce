// The harness that the tests and the benchmarks start programs with.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/ChildProcess.h"
#include "platform/testing/ProcessMemory.h"

// The last case fills both pipes far beyond what they hold. The harness must drain output and
// errors while the program runs; reading one to its end first would leave the program blocked on
// the other until the time limit.
TEST(ChildProcess, RunsAProgramToItsEnd) {
    struct Case {
        const char* what;
        std::string script;
        // A name with an empty value, {}, is removed, not set to nothing. The script can tell the
        // two apart: ${HOME-none} gives "none" only if HOME is unset.
        EnvironmentChange env;
        // WithOutput leaves err empty. The order "abc" shows that both streams go into one pipe.
        ChildProcess::Errors errors;
        int code;
        std::string out, err;
    } cases[] = {
        {"output and errors apart",
         "printf out; printf err >&2; exit 3",
         {},
         ChildProcess::Errors::Apart,
         3,
         "out",
         "err"},
        {"errors with the output, in order",
         "printf a; printf b >&2; printf c",
         {},
         ChildProcess::Errors::WithOutput,
         0,
         "abc",
         ""},
        {"a name set, one removed",
         "printf '%s-%s' \"$VANTARO_SET\" \"${HOME-none}\"",
         {{"VANTARO_SET", "1"}, {"HOME", {}}},
         ChildProcess::Errors::Apart,
         0,
         "1-none",
         ""},
        {"its input at its end", "cat; printf done", {}, ChildProcess::Errors::Apart, 0, "done", ""},
        {"more than a pipe holds",
         "head -c 300000 /dev/zero | tr '\\0' x; head -c 200000 /dev/zero >&2",
         {},
         ChildProcess::Errors::Apart,
         0,
         std::string(300000, 'x'),
         std::string(200000, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a slash, the shell is found on PATH.
        const ChildEnd end = runProcess("sh", {"-c", c.script}, c.env, c.errors, 20000);
        EXPECT_FALSE(end.timedOut);
        EXPECT_FALSE(end.signalled());
        EXPECT_TRUE(end.exitedWith(c.code)) << end.status;
        EXPECT_EQ(end.out, c.out);
        EXPECT_EQ(end.err, c.err);
        // startedAt must come from the same clock as monotonicNanos() for callers to subtract the
        // two.
        EXPECT_GT(end.startedAt, 0);
        EXPECT_LE(end.startedAt, monotonicNanos());
    }
}

// With exec, sleep takes over the shell's own process, so the kill reaches it and no second
// process keeps the output pipe open. What was printed before the kill is still returned.
TEST(ChildProcess, AChildPastItsTimeIsKilled) {
    const ChildEnd end = runProcess("sh", {"-c", "printf begun; exec sleep 30"}, {}, ChildProcess::Errors::Apart, 200);
    EXPECT_TRUE(end.timedOut);
    EXPECT_TRUE(end.signalled());
    EXPECT_FALSE(end.exitedWith(0));
    ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status;
    EXPECT_EQ(WTERMSIG(end.status), SIGKILL);
    EXPECT_EQ(end.out, "begun");
}

// A failed start reaches the caller as an exception, both for a path and for a name looked up on
// PATH, and not as a child with an error status.
TEST(ChildProcess, AProgramThatIsNotThereDoesNotStart) {
    EXPECT_THROW(runProcess("/nonexistent/vantaro-nothing", {}), std::runtime_error);
    EXPECT_THROW(ChildProcess("vantaro-nothing-on-the-path", {}), std::runtime_error);
}

TEST(ChildProcess, SpokenToLineByLineAndWaitedFor) {
    ChildProcess child("sh", {"-c", "read line; printf 'got %s' \"$line\"; exit 5"});
    // The shell's read waits for the line feed; without it the child would not answer and the loop
    // below would hang.
    const std::string command = "hello\n";
    ASSERT_EQ(::write(child.inputFd(), command.data(), command.size()), static_cast<ssize_t>(command.size()));
    std::string said;
    char chunk[64];
    // read() may return the answer in pieces, so it is gathered until 0, which comes when the
    // child exits and its end of the pipe closes.
    for (ssize_t n; (n = ::read(child.outputFd(), chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<std::size_t>(n));
    const int status = child.wait();
    EXPECT_EQ(said, "got hello");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
}

TEST(ProcessMemory, PeakOfThisProcessAndOfARunningChild) {
    EXPECT_GT(peakKilobytes(), 0);
    EXPECT_GE(peakKilobytes(), memoryKilobytes().at("VmRSS"));
    // Nothing is written to this child, so it stays in read, alive, while its memory is measured.
    ChildProcess child("sh", {"-c", "read line"});
    EXPECT_GT(peakKilobytes(child.pid()), 0);
    EXPECT_EQ(memoryKilobytes(child.pid()).count("VmHWM"), 1u);
    child.wait();
    EXPECT_EQ(peakKilobytes(child.pid()), 0);  // no process: the pid is -1 once waited for
}

TEST(ChildProcess, ASiblingLiesBesideThisProgram) {
    const std::string self = selfProgram();
    // The + 1 keeps the slash, so the program name can be appended directly.
    const std::string folder = self.substr(0, self.find_last_of('/') + 1);
    EXPECT_EQ(siblingProgram("vantaro"), folder + "vantaro");
}
