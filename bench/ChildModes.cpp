// The child modes of the bench program: start-up of the program with a scripted learner, and
// the peak memory with the largest unit loaded.
#include "bench/Child.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifdef VANTARO_BENCH_WINDOWS
#include <QApplication>
#include <QTimer>

#include "bench/PracticeWorld.h"
#include "bench/ScriptedLearner.h"
#include "platform/qt/QtText.h"
#include "program/DrillProgram.h"
#include "screens/Form1.h"
#endif

#ifdef VANTARO_BENCH_WINDOWS
// The program on a real X server, driven by the bench (XSessionMode.cpp).
int xsessionMode(int argc, char** argv, const std::string& content, const std::string& data);
#endif

// An Anki package imported alone (DeckImportBench.cpp).
int ankiImportMode(const std::string& path);

namespace {

void say(const char* name, long long value) { std::printf("%s %lld\n", name, value); }

#ifdef VANTARO_BENCH_WINDOWS

// The program's own wiring, as its main has it, with the content folder as its command line.
int startupMode(int argc, char** argv, const std::string& content, const std::string& data) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    DrillProgram program(content);
    ScriptedLearner learner(qtPath(data));
    app.installEventFilter(&learner);
    program.start();
    if (!program.screens().form1Loaded() || !program.screens().form1().isVisible()) {
        std::fprintf(stderr, "the module screen is not shown\n");
        return 1;
    }
    QTimer::singleShot(0, &app, [&] {
        say("chooser", learner.chooserShown);
        say("chosen", learner.folderChosen);
        say("shown", monotonicNanos());
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

// The program on its practice screen, then (unless "none") with the largest unit started.
int memoryMode(int argc, char** argv, const std::string& what, const std::string& content, const std::string& data) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    PracticeWorld p(content, data);
    if (what != "none") {
        p.startUnit();
        if (!p.firstFrameShown()) {
            std::fprintf(stderr, "the unit start showed no first frame\n");
            return 1;
        }
    }
    say("maxrss_kb", peakKilobytes());
    std::fflush(stdout);
    return 0;
}

#endif

}  // namespace

int runChildMode(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], kChildFlag) != 0) return -1;
    const std::string mode = argv[2];
#ifdef VANTARO_BENCH_WINDOWS
    if (mode == "startup" && argc >= 5) return startupMode(1, argv, argv[3], argv[4]);
    if (mode == "memory" && argc >= 6) return memoryMode(1, argv, argv[3], argv[4], argv[5]);
    if (mode == "xsession" && argc >= 5) return xsessionMode(1, argv, argv[3], argv[4]);
#endif
    if (mode == "ankiimport" && argc >= 4) return ankiImportMode(argv[3]);
    std::fprintf(stderr, "unknown child mode %s\n", mode.c_str());
    return 2;
}
