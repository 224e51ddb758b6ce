#pragma once
#include <string>

class Module1;

// The user file data/user.txt: line 1 the learner's name, line 2 the last time limit in minutes
// in the file number form (" 15 ", " 1.5 ", "-1 "). Writers open it with OpenMode::Output, which
// replaces it whole at close, so a program that dies midway leaves the old file intact.
inline constexpr double kDefaultLimitMinutes = 15;

std::string userFilePath(const Module1& m);
// Line 1 for a name: Windows-1252 when every character fits, else UTF-8.
std::string nameLine(const std::string& username);
// The name that line 1 holds, read by the text rule: the file's only text is its first line.
std::string nameOfLine(const std::string& line1);
// Line 2 for a limit in seconds (-1: no limit).
std::string limitLine(double timelimitSeconds);
// The limit in seconds that line 2 gives: its leading number times 60, -1 when that is -60.
// Error 6 when the minutes are too many to count in seconds.
double timelimitFromLine(const std::string& line2);
