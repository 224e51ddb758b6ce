// The floor of a Qt program's start: an application object, one small window shown, and the
// first turn of the event loop. Prints the clock at that turn. With the argument "rss" it stays
// a moment longer, so that its window is painted, and prints its peak memory.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "platform/testing/ChildProcess.h"
#include "platform/testing/ProcessMemory.h"

int main(int argc, char** argv) {
    const bool rss = argc > 1 && std::strcmp(argv[1], "rss") == 0;
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("tiny"));
    label.show();
    QTimer::singleShot(0, &app, [&] {
        std::printf("loop %lld\n", monotonicNanos());
        std::fflush(stdout);
        if (!rss) app.quit();
    });
    if (rss)
        QTimer::singleShot(300, &app, [&] {
            std::printf("maxrss_kb %lld\n", peakKilobytes());
            std::fflush(stdout);
            app.quit();
        });
    return app.exec();
}
