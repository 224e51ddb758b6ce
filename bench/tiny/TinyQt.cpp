// The floor of a Qt program's start: an application object, one small window shown, and the
// first turn of the event loop. Prints the clock at that turn.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <time.h>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("tiny"));
    label.show();
    QTimer::singleShot(0, &app, [&] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("loop %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
