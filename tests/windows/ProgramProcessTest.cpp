#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "platform/testing/ChildProcess.h"

// The built program as a user starts it, in a process of its own.
namespace {

// No display at all, as over ssh or in a script.
EnvironmentChange withoutDisplay() { return {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"QT_QPA_PLATFORM", {}}}; }

ChildEnd runProgram(const std::vector<std::string>& args, const EnvironmentChange& env) {
    return runProcess(VANTARO_EXE, args, env, ChildProcess::Errors::Apart, 20000);
}

}  // namespace

TEST(ProgramProcess, HelpAndVersionAnswerWithoutADisplay) {
    struct Case {
        const char* arg;
        std::string expected;
    };
    for (const Case& c : {Case{"--help", usageText()}, Case{"-h", usageText()}, Case{"--version", versionText()}}) {
        ChildEnd r = runProgram({c.arg}, withoutDisplay());
        ASSERT_FALSE(r.timedOut) << c.arg;
        EXPECT_FALSE(r.signalled()) << c.arg;
        EXPECT_TRUE(r.exitedWith(0)) << c.arg << ": " << r.err;
        EXPECT_EQ(r.out, c.expected) << c.arg;
        EXPECT_TRUE(r.err.empty()) << c.arg << ": " << r.err;
    }
}

// "./--help" is a content folder: the program goes on to its windows, which need a display; it
// says so in one line and fails, instead of aborting inside Qt.
TEST(ProgramProcess, WithoutADisplayTheWindowsSaySoAndTheProgramFails) {
    EnvironmentChange xcb = withoutDisplay();
    xcb["QT_QPA_PLATFORM"] = "xcb";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        EnvironmentChange env;
    };
    for (const Case& c : {Case{"a folder named like an option", {"./--help"}, withoutDisplay()},
                          Case{"no folder", {}, withoutDisplay()}, Case{"X chosen, none there", {"lessons"}, xcb}}) {
        ChildEnd r = runProgram(c.args, c.env);
        ASSERT_FALSE(r.timedOut) << c.what;
        EXPECT_FALSE(r.signalled()) << c.what;
        EXPECT_TRUE(r.exitedWith(1)) << c.what;
        EXPECT_TRUE(r.out.empty()) << c.what;
        EXPECT_EQ(r.err, kNoDisplayText) << c.what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what;
    }
}
