#pragma once
#include <functional>
#include <string>
#include <vector>

// The program's own options, answered before any window: --help (or -h) and --version, each as
// the one argument. Anything else is the content folder, so a folder called "--help" is given as
// "./--help".
enum class InfoOption { None, Help, Version };

InfoOption infoOption(const std::vector<std::string>& args);
std::string usageText();
std::string versionText();

// The command-line text: the arguments after the program's name joined by single blanks, as the
// system's bytes.
std::string commandLineText(int argc, char** argv);

// Whether the windows have somewhere to go: a display to connect to (DISPLAY for X, WAYLAND_DISPLAY
// for Wayland), or a Qt platform chosen that needs none (offscreen, say). variable reads the
// environment: null for a variable that is not set.
bool displayAvailable(const std::vector<std::string>& args, const std::function<const char*(const char*)>& variable);
inline constexpr const char* kNoDisplayText =
    "vantaro: no display to show the windows on (DISPLAY and WAYLAND_DISPLAY are not set); start it in a desktop "
    "session\n";
