#pragma once
#include <QPushButton>

#include "bench/BenchWorld.h"
#include "screens/Screens.h"

// The practice screen of the largest unit's module, filled and shown, as a learner meets it
// just before a unit start.
struct PracticeWorld {
    BenchWorld w;
    Screens screens{w.m};
    QPushButton* unitButton = nullptr;  // Drill_0, the largest unit

    PracticeWorld();
    PracticeWorld(const std::string& contentFolder, const std::string& dataFolder);
    // Drill_0's click and the event loop's turn that puts what it showed on the screen.
    void startUnit();
    // Back on the practice screen, as after a run ended and Select New Unit.
    void backToPractice();
    // Whether the drill window shows the first frame of the largest unit.
    bool firstFrameShown();
    // Whether the drill window is still a stand-in, so that the unit start runs the logic
    // chain of initalizefluency itself and shows the window without a frame.
    bool standIn() const { return standIn_; }

private:
    void open();
    bool standIn_ = false;
};
