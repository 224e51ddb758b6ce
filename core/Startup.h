#pragma once
#include <string>

class Module1;

// The hidden owner window of the folder chooser.
class BrowseOwner {
public:
    virtual ~BrowseOwner() = default;
    // The full path chosen, or the empty text on cancel.
    virtual std::string GetBrowseFolder(const std::string& prompt) = 0;
    virtual void unload() = 0;
};

// The module selection screen, as start-up sees it.
class FirstScreen {
public:
    virtual ~FirstScreen() = default;
    virtual void load() = 0;
    virtual void Init() = 0;
    virtual void show() = 0;
};

inline constexpr const char* kDataFolderPrompt = "Where do you want to store your data?";

// Asks for the data folder and opens the module screen. Returns with no window shown when the
// learner cancels or the folder cannot be reached; the caller then ends the program with the
// status returned: 0 after a cancel, 1 after the box of a folder that cannot be reached.
int Main(Module1& m, BrowseOwner& drive, FirstScreen& form1);
// False when the data folder cannot be reached: its box has been shown and no window loaded.
bool opendatafolder(Module1& m, FirstScreen& form1);

// A chosen folder as datafolder: with exactly one separator at its end.
std::string asDataFolder(const std::string& path);
