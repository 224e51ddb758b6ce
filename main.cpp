#include <QApplication>
#include <QStringList>

#include "core/Module1.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/ClockRandom.h"
#include "platform/PosixDisk.h"
#include "platform/ProcessEnd.h"
#include "platform/SystemClock.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/QtBoxes.h"
#include "platform/qt/SystemLocale.h"
#include "screens/Drive.h"
#include "screens/Screens.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Every window ends the program from its own closing; hiding them all must not.
    app.setQuitOnLastWindowClosed(false);

    PosixDisk disk;
    QtBoxes boxes;
    SystemClock clock;
    SystemLocale locale;
    ClockRandom random;
    ProcessEnd end;
    QStringList arguments = app.arguments().mid(1);
    Services services{boxes, disk, clock, locale, random, end, cipherKeySetting(),
                      toCp1252(arguments.join(QLatin1Char(' '))), toCp1252(QCoreApplication::applicationDirPath())};
    Module1 module1(services);
    Screens screens(module1);
    {
        Drive drive(boxes);
        Main(module1, drive, screens);
    }
    if (!screens.form1Loaded()) return 0;
    return app.exec();
}
