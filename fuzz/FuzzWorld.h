#pragma once
#include <string>

#include "core/Module1.h"
#include "platform/PosixDisk.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/TestDoubles.h"

// A program state around the fuzz folder: data folder and content folder both there, module
// "M" with unit "U", boxes answered OK or Cancel.
struct FuzzWorld {
    PosixDisk disk;
    FakeBoxes boxes;
    FixedClock clock;
    FixedLocale locale;
    ScriptedRandom random;
    ThrowingProgramEnd end;
    Services services{boxes, disk, clock, locale, random, end, "VTR", "", ""};
    Module1 m{services};

    FuzzWorld();
};
