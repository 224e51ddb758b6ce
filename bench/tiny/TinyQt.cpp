// The floor of a Qt program's start: an application object, one small window shown, and the
// first turn of the event loop. Prints the clock at that turn. With the argument "stay" it stays
// until a line comes on its standard input, so that the bench reads its peak memory when it
// reads the program's.
#include <QApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "platform/testing/ChildProcess.h"

int main(int argc, char** argv) {
    const bool stay = argc > 1 && std::strcmp(argv[1], "stay") == 0;
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("tiny"));
    label.show();
    QTimer::singleShot(0, &app, [&] {
        std::printf("loop %lld\n", monotonicNanos());
        std::fflush(stdout);
        if (!stay) app.quit();
    });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    input.setEnabled(stay);
    return app.exec();
}
