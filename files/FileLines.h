#pragma once
#include <string>
#include <vector>

#include "platform/ProgramError.h"

class Disk;

// Whole files as lines, through the disk. Errors carry the path they concern.

// Every line of a file, without line ends (CR LF, a lone CR or a lone LF).
std::vector<std::string> readFileLines(Disk& disk, const std::string& path);
// Replaces the file whole (new file and rename), each line ended by CR LF. On a failure the file
// keeps what it held.
void writeFileLines(Disk& disk, const std::string& path, const std::vector<std::string>& lines);
// The same error, now saying which file it concerns.
ProgramError aboutFile(const ProgramError& error, const std::string& path);
