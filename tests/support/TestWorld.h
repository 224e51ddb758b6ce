#pragma once
#include "core/Module1.h"
#include "platform/PosixDisk.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"

// The program's state over the test doubles: a fresh temporary folder, the real file system
// behind a disk that fails on request, scripted boxes, a fixed clock and locale, scripted random
// numbers and a program end that throws.
struct TestWorld {
    TempFolder dir;
    PosixDisk real;
    FaultyDisk disk{real};
    FakeBoxes boxes;
    FixedClock clock;
    FixedLocale locale;
    ScriptedRandom random;
    ThrowingProgramEnd end;
    Services services{boxes, disk, clock, locale, random, end, "VTR", "", ""};
    Module1 m{services};
};
