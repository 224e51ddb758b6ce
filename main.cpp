#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/Module1.h"
#include "core/Startup.h"
#include "desktop/ProgramIcon.h"
#include "platform/qt/Cp1252.h"
#include "screens/Drive.h"
#include "screens/ProductionPlatform.h"
#include "screens/Screens.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they work where no display is (over ssh, in a script).
    switch (infoOption(std::vector<std::string>(argv + 1, argv + argc))) {
        case InfoOption::Help:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case InfoOption::Version:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case InfoOption::None:
            break;
    }
    QApplication app(argc, argv);
    useProgramIdentity("vantaro");
    // Every window ends the program from its own closing; hiding them all must not.
    app.setQuitOnLastWindowClosed(false);

    ProductionPlatform platform;
    Services services = platform.services(toCp1252(app.arguments().mid(1).join(QLatin1Char(' '))));
    Module1 module1(services);
    Screens screens(module1);
    {
        Drive drive(platform.boxes);
        Main(module1, drive, screens);
    }
    if (!screens.form1Loaded()) return 0;
    return app.exec();
}
