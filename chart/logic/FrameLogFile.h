#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/logic/LogLines.h"
#include "files/FrameLog.h"

namespace chart {

// The frame log of a learner's folder: data/frames.txt, or frames.txt of the folder itself when
// the folder given is the data folder (it holds record.txt, record.enc or frames.txt and has no
// data folder of its own).
std::string frameLogPath(const std::string& folder);

// What a reading of the frame log met.
struct FrameLogCounts {
    std::size_t lines = 0;
    std::size_t skipped = 0;                // lines that are no frame line
    std::vector<std::size_t> skippedLines;  // the first kListedSkips of them, from 1
};
inline constexpr std::size_t kListedSkips = 20;

using FrameSink = std::function<void(const FrameLine&)>;

// Every frame line of the source to sink, one at a time: nothing of the file is held but the
// line being read.
FrameLogCounts streamFrameLog(const LogSource& source, const FrameSink& sink);
// The same for a file; nothing when it cannot be read (absent, not a regular file, a read
// error).
std::optional<FrameLogCounts> streamFrameLogFile(const std::string& path, const FrameSink& sink);

// "frames.txt: 1,200 lines, 2 skipped (not a frame line: 4 9)".
std::string frameLogStatus(const FrameLogCounts& counts);

}  // namespace chart
