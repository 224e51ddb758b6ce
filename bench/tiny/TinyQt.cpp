// The floor of a Qt program's start: an application object, one small window shown, and the
// first turn of the event loop. Prints the clock at that turn. With the argument "rss" it stays
// a moment longer, so that its window is painted, and prints its peak memory.
#include <sys/resource.h>
#include <time.h>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool rss = argc > 1 && std::strcmp(argv[1], "rss") == 0;
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("tiny"));
    label.show();
    QTimer::singleShot(0, &app, [&] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("loop %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        std::fflush(stdout);
        if (!rss) app.quit();
    });
    if (rss)
        QTimer::singleShot(300, &app, [&] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
            std::fflush(stdout);
            app.quit();
        });
    return app.exec();
}
