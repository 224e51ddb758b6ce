#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "desktop/ProgramIcon.h"
#include "program/DrillProgram.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Answered before Qt starts, so that they work where no display is (over ssh, in a script).
    switch (infoOption(args)) {
        case InfoOption::Help:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case InfoOption::Version:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case InfoOption::None:
            break;
    }
    if (!displayAvailable(args, [](const char* name) { return std::getenv(name); })) {
        std::fputs(kNoDisplayText, stderr);
        return 1;
    }
    QApplication app(argc, argv);
    useProgramIdentity("vantaro");
    // Every window ends the program from its own closing; hiding them all must not.
    app.setQuitOnLastWindowClosed(false);

    // The content folder reaches the file system as the bytes the system gave, never converted;
    // Qt has taken its own options out of argv by now.
    DrillProgram program(commandLineText(argc, argv));
    const int status = program.start();
    if (!program.screens().form1Loaded()) return status;
    return app.exec();
}
