#pragma once
#include <string>

#include "core/Startup.h"
#include "platform/testing/TempFolder.h"
#include "screens/Screens.h"
#include "tests/support/TestWorld.h"

// The folder chooser's owner, answering with the folder the test gives.
class AnsweringDrive : public BrowseOwner {
public:
    std::string path;
    std::string GetBrowseFolder(const std::string&) override { return path; }
    void unload() override {}
};

// The whole program in its windows from its start, over the test doubles: a content folder of the
// test's own and a fresh data folder, which the folder chooser answers with.
struct ProgramStartRig : PlainWorld {
    TempFolder dataDir;
    TempFolder contentDir;
    Screens screens{m};
    AnsweringDrive drive;

    // Starts the program on the content folder given, as a new learner, Ann, does.
    void startOn(const std::string& contentFolder) {
        services.commandline = contentFolder;
        drive.path = dataDir.path();
        boxes.answerInput("Ann");
        Main(m, drive, screens);
    }
};
