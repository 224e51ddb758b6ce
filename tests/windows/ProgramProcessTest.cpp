#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "core/CommandLine.h"

// The built program as a user starts it, in a process of its own.
namespace {

struct ProgramRun {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray out, err;
};

// No display at all, as over ssh or in a script.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    return env;
}

ProgramRun runProgram(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTARO_EXE), args);
    ProgramRun r;
    r.finished = p.waitForFinished(20000);
    if (!r.finished) p.kill();
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace

TEST(ProgramProcess, HelpAndVersionAnswerWithoutADisplay) {
    struct Case {
        const char* arg;
        std::string expected;
    };
    for (const Case& c : {Case{"--help", usageText()}, Case{"-h", usageText()}, Case{"--version", versionText()}}) {
        ProgramRun r = runProgram({QString::fromLatin1(c.arg)}, withoutDisplay());
        ASSERT_TRUE(r.finished) << c.arg;
        EXPECT_FALSE(r.crashed) << c.arg;
        EXPECT_EQ(r.exitCode, 0) << c.arg << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.expected) << c.arg;
        EXPECT_TRUE(r.err.isEmpty()) << c.arg << ": " << r.err.toStdString();
    }
}

// "./--help" is a content folder: the program goes on to its windows, which need a display; it
// says so in one line and fails, instead of aborting inside Qt.
TEST(ProgramProcess, WithoutADisplayTheWindowsSaySoAndTheProgramFails) {
    QProcessEnvironment xcb = withoutDisplay();
    xcb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    struct Case {
        const char* what;
        QStringList args;
        QProcessEnvironment env;
    };
    for (const Case& c :
         {Case{"a folder named like an option", {QStringLiteral("./--help")}, withoutDisplay()},
          Case{"no folder", {}, withoutDisplay()}, Case{"X chosen, none there", {QStringLiteral("lessons")}, xcb}}) {
        ProgramRun r = runProgram(c.args, c.env);
        ASSERT_TRUE(r.finished) << c.what;
        EXPECT_FALSE(r.crashed) << c.what;
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
        EXPECT_EQ(r.err.toStdString(), kNoDisplayText) << c.what;
        EXPECT_EQ(r.err.count('\n'), 1) << c.what;
    }
}
