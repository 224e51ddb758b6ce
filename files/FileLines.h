#pragma once
#include <string>
#include <vector>

#include "platform/ProgramError.h"

class Disk;

// Whole files as lines, through the disk. Errors carry the path they concern.

// The line ends a file is written with.
enum class LineEnd { CrLf, Lf };

// Every line of a file, without line ends (CR LF, a lone CR or a lone LF). With end given, the
// ends it keeps when written again: LF when every line read ended in LF alone, else CR LF (the
// ends of this program's files, also for a file that mixes them or has none).
std::vector<std::string> readFileLines(Disk& disk, const std::string& path, LineEnd* end = nullptr);
// Replaces the file whole (new file and rename), each line ended by CR LF, or by LF when asked.
// On a failure the file keeps what it held.
void writeFileLines(Disk& disk, const std::string& path, const std::vector<std::string>& lines,
                    LineEnd end = LineEnd::CrLf);
// The same error, now saying which file it concerns.
ProgramError aboutFile(const ProgramError& error, const std::string& path);
