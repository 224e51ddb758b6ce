/*
 * Shared ground for tests of the module screen's Init: real temporary folders, buttons that record
 * what is done to them, the box texts to expect and checks for the common outcomes. A test
 * prepares the data folder and queues its box answers, then calls init(), or initEnds() when the
 * program must end. Afterwards it compares captions, module names, files and boxes.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/ModuleScreen.h"
#include "files/ModuleList.h"
#include "platform/ProgramError.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/TestWorld.h"

// The indexed set Command1 as the module list sees it, without a window.
class RecordingButtons : public ModuleButtons {
public:
    std::array<std::string, kModuleButtons> captions{};
    std::array<bool, kModuleButtons> hidden{};
    void setButtonCaption(int index, const std::string& caption) override {
        // Running out of buttons is an error the program can meet with a long module list, so the
        // double raises it too instead of writing past the array.
        if (index < 0 || index >= kModuleButtons) throw ProgramError::of(errnum::NoSuchControl);
        captions[static_cast<std::size_t>(index)] = caption;
    }
    void hideFrom(int first) override {
        // Hiding is only ever added; nothing here shows a button again, so a second init() on the
        // same object keeps earlier hidden buttons.
        for (int i = first; i < kModuleButtons; ++i) hidden[static_cast<std::size_t>(i)] = true;
    }
    int visibleCount() const {
        int n = 0;
        for (bool h : hidden) n += h ? 0 : 1;
        return n;
    }
};

inline constexpr const char* kDiskBox = "Error #505-Put a floppy disk in the drive";
inline constexpr const char* kWelcomeAnn = "Welcome Ann. Is this your name?";
inline constexpr const char* kNoData = "The disk contains no user data.";
inline constexpr const char* kAskName = "What is your name?";
inline constexpr const char* kOverwrite =
    "The program has located another user's data in this directoy.  Do you want to overwrite the data?";
inline constexpr const char* kOtherDisk = "Please insert another disk and click OK";

// The module screen's Init on real temporary folders: a data folder and a content folder with
// a module list of two modules.
class InitTest : public ::testing::Test, public FaultyWorld {
public:
    InitTest() { services.programfolder = "/opt/vantaro"; }
    TempFolder dataDir;
    TempFolder contentDir;
    RecordingButtons buttons;

    // The entry data inside dataDir is deliberately not made here: a test that adds nothing starts
    // as a new learner.
    void SetUp() override {
        m.s.datafolder = dataDir.path() + "/";
        m.s.contentfolder = contentDir.path();
        writeFile(contentDir / "modules.txt", "Arithmetic\r\nGrammar\r\n");
    }

    // Without a name this is the data folder itself, with a name a file in it.
    std::string data(const std::string& name = {}) const {
        return name.empty() ? dataDir / "data" : dataDir / ("data/" + name);
    }
    std::string user() const { return data("user.txt"); }
    // A data folder that already belongs to Ann.
    void returningAnn() {
        makeFolder(data());
        // The name comes first, then the time limit as a number with a space on both sides.
        writeFile(user(), "Ann\r\n 5 \r\n");
    }

    void init() { initModuleScreen(m, buttons); }
    // Init that must end the program.
    void initEnds() {
        EXPECT_THROW(init(), ProgramEnded);
        // Exactly one end: ending twice would mean that code ran on after the first.
        EXPECT_EQ(end.ends, 1);
    }
    void expectTwoModules() {
        EXPECT_EQ(buttons.captions[0], "Arithmetic");
        EXPECT_EQ(buttons.captions[1], "Grammar");
        EXPECT_EQ(m.s.modulenames[0], "Arithmetic");
        EXPECT_EQ(m.s.modulenames[1], "Grammar");
        // Exactly two visible buttons means that the rest of the set was hidden from index 2 on.
        EXPECT_EQ(buttons.visibleCount(), 2);
    }
    std::string unexpected(int number, const std::string& description) const {
        // The spaces around the number belong to the text: 76 gives "error # 76 occured".
        return "Error #506-Unexpected error # " + std::to_string(number) + " occured: " + description;
    }
    void expectUnexpectedBoxLast(int number, const std::string& description) {
        const auto& box = boxes.last();
        EXPECT_EQ(box.text, unexpected(number, description));
        EXPECT_EQ(box.title, "Vantaro");
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(box.icon, BoxIcon::Critical);
        EXPECT_EQ(end.lastStatus, 1);  // the box ends the program on an error
    }
};
