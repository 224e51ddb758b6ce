#pragma once
#include <string>

#include "platform/PendingClose.h"

class Disk;
class FileSteps;

// The user file data/user.txt: line 1 the learner's name, line 2 the last time limit in minutes
// in the file number form (" 15 ", " 1.5 ", "-1 "). This is the one place that reads and writes
// it. Writers open it with OpenMode::Output, which replaces it whole at close, so a program that
// dies midway leaves the old file intact.
inline constexpr const char* kUserFile = "user.txt";
inline constexpr double kDefaultLimitMinutes = 15;

// Line 1 for a name: Windows-1252 when every character fits, else UTF-8.
std::string nameLine(const std::string& username);
// The name that line 1 holds, read by the text rule: the file's only text is its first line.
std::string nameOfLine(const std::string& line1);
// Line 2 for a limit in seconds (-1: no limit).
std::string limitLine(double timelimitSeconds);
// The limit in seconds that line 2 gives: its leading number times 60, -1 when that is -60.
// Error 6 when the minutes are too many to count in seconds.
double timelimitFromLine(const std::string& line2);

// Identification's reading and writing, step by step. The open, each line and the close are steps
// of their own: a skipped open leaves file 0, which the disk answers with error 52 on the steps
// after it.
// Line 1, the stored name as text; empty when its reading was skipped.
std::string readStoredName(Disk& disk, const std::string& path, FileSteps& steps);
// A new user file: the name and the default limit.
void writeNewUserFile(Disk& disk, const std::string& path, const std::string& username, FileSteps& steps);

// The limit the practice screen starts from: line 2, in minutes as written and in seconds.
// A missing file, a missing line and minutes too large to read are content errors naming the
// file and the line; minutes too many to count in seconds are error 6.
struct StoredLimit {
    double minutes = 0;
    double seconds = 0;
};
StoredLimit readStoredLimit(Disk& disk, const std::string& path);

// A unit start: line 1 as it stands and line 2 for the limit in seconds, then every file closed.
// The new file becomes the user file at its close, whose flush to the disk goes on in the
// PendingClose. A missing file or an empty one is a content error; nothing is written then.
PendingClose rewriteUserFile(Disk& disk, const std::string& path, double timelimitSeconds);
