#pragma once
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
