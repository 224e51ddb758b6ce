#pragma once
#include <string>

#include "core/Services.h"
#include "platform/ClockRandom.h"
#include "platform/PosixDisk.h"
#include "platform/ProcessEnd.h"
#include "platform/SystemClock.h"
#include "platform/qt/QtBoxes.h"
#include "platform/qt/SystemLocale.h"

// The real implementations of every seam, as the program runs on them. Needs a QApplication.
struct ProductionPlatform {
    PosixDisk disk;
    QtBoxes boxes;
    SystemClock clock;
    SystemLocale locale;
    ClockRandom random;
    ProcessEnd end{[this] { disk.endOfProgram(); }};

    // The services of a run with the given command-line text, the configured cipher key and the
    // executable's folder as the program folder.
    Services services(const std::string& commandline);
};
