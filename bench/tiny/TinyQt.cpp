// The floor of a Qt program's start: an application object, one small window shown, and the
// first turn of the event loop. Prints the clock at that turn. With the argument "rss" it stays
// a moment longer, so that its window is painted, and prints its peak memory.
#include <time.h>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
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
            // The peak of this process's own memory: getrusage's ru_maxrss would hold the
            // parent's as well, which Linux keeps across the exec of a spawned child.
            long peak = 0;
            if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
                char line[256];
                while (std::fgets(line, sizeof line, status))
                    if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atol(line + 6);
                std::fclose(status);
            }
            std::printf("maxrss_kb %ld\n", peak);
            std::fflush(stdout);
            app.quit();
        });
    return app.exec();
}
