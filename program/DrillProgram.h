#pragma once
#include <string>

#include "core/Module1.h"
#include "core/Services.h"
#include "platform/qt/ProductionPlatform.h"
#include "screens/Screens.h"

// The drill program wired as it runs: the real seams, the shared state and the windows. main.cpp
// and the bench's children start the program through this one wiring. Needs a QApplication.
class DrillProgram {
public:
    // commandline: the program's arguments joined by single blanks, the content folder.
    explicit DrillProgram(const std::string& commandline);
    DrillProgram(const DrillProgram&) = delete;
    DrillProgram& operator=(const DrillProgram&) = delete;

    // The start-up (Main), with the hidden owner of the folder chooser for its length; Main's
    // status. The windows it loaded stay for the event loop.
    int start();
    Screens& screens() { return screens_; }

private:
    ProductionPlatform platform_;
    Services services_;
    Module1 module1_;
    Screens screens_;
};
