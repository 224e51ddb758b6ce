#pragma once
#include <string>

#include "platform/ClockRandom.h"
#include "platform/PosixDisk.h"
#include "platform/ProcessEnd.h"
#include "platform/SystemClock.h"
#include "platform/qt/PreparedIconStyle.h"
#include "platform/qt/QtBoxes.h"
#include "platform/qt/QtSpeech.h"
#include "platform/qt/SystemLocale.h"

// The real implementations of every seam, as the program runs on them. Needs a QApplication.
struct ProductionPlatform {
    // First, before any window: the style with the folder chooser's icons prepared.
    PreparedStandardIcons icons;
    PosixDisk disk;
    QtBoxes boxes;
    SystemClock clock;
    SystemLocale locale;
    ClockRandom random;
    QtSpeech speech;
    ProcessEnd end{[this] { disk.endOfProgram(); }};

    // The folder of the executable, as the file system names it.
    static std::string programFolder();
};
