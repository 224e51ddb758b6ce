#pragma once
#include <functional>
#include <string>
#include <vector>

#include "files/FrameLog.h"

class Disk;
class FileSteps;

// Appends a run's frame lines to the frame log in one write: the open, the making of the text,
// the write and the close each a step of its own, as for the record log. Each line in
// Windows-1252 when every character fits, else in UTF-8. No line, no open.
void appendFrameLog(Disk& disk, const std::string& path, const std::function<std::vector<FrameLine>()>& makeLines,
                    FileSteps& steps);
