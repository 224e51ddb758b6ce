#include <QApplication>
#include <QStringList>

#include "core/Module1.h"
#include "core/Startup.h"
#include "platform/qt/Cp1252.h"
#include "screens/Drive.h"
#include "screens/ProductionPlatform.h"
#include "screens/Screens.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
