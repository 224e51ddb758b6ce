#pragma once
#include <string>

#include "tests/support/TestWorld.h"

// A program state around the fuzz folder: data folder and content folder both there, module
// "M" with unit "U", boxes answered OK or Cancel.
struct FuzzWorld : PlainWorld {
    FuzzWorld();
};
