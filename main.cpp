#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/Module1.h"
#include "core/Startup.h"
#include "desktop/ProgramIcon.h"
#include "screens/Drive.h"
#include "screens/ProductionPlatform.h"
#include "screens/Screens.h"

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

    ProductionPlatform platform;
    // The content folder reaches the file system as the bytes the system gave, never converted;
    // Qt has taken its own options out of argv by now.
    Services services = platform.services(commandLineText(argc, argv));
    Module1 module1(services);
    Screens screens(module1);
    int status = 0;
    {
        Drive drive(platform.boxes);
        status = Main(module1, drive, screens);
    }
    if (!screens.form1Loaded()) return status;
    return app.exec();
}
