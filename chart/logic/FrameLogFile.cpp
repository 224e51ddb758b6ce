#include "chart/logic/FrameLogFile.h"

#include <filesystem>
#include <fstream>

#include "chart/logic/Plural.h"
#include "platform/TextCode.h"

namespace chart {
namespace {

// A frame line holds two names and short fields: a longer line is none.
constexpr std::size_t kLongestLine = 4096;

bool isFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string frameLogPath(const std::string& folder) {
    const std::filesystem::path base(folder.empty() ? "." : folder);
    std::error_code ec;
    const bool holdsData = std::filesystem::is_directory(base / "data", ec);
    if (!holdsData && (isFile(base / "record.txt") || isFile(base / "record.enc") || isFile(base / kFrameLogFile)))
        return (base / kFrameLogFile).string();
    return (base / "data" / kFrameLogFile).string();
}

FrameLogCounts streamFrameLog(const LogSource& source, const FrameSink& sink) {
    FrameLogCounts counts;
    LogLines lines(source, LogLines::Ends::Any, kLongestLine);
    std::string_view line;
    while (lines.next(line)) {
        ++counts.lines;
        if (counts.lines == 1) line = withoutByteOrderMark(line);
        std::optional<FrameLine> frame = lines.cut() ? std::nullopt : parseFrameLogLine(line);
        if (!frame) {
            ++counts.skipped;
            if (counts.skippedLines.size() < kListedSkips) counts.skippedLines.push_back(counts.lines);
            continue;
        }
        sink(*frame);
    }
    return counts;
}

std::optional<FrameLogCounts> streamFrameLogFile(const std::string& path, const FrameSink& sink) {
    if (!isFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    LogSource source = [&in](char* into, std::size_t room) -> std::size_t {
        if (!in) return 0;
        in.read(into, static_cast<std::streamsize>(room));
        return static_cast<std::size_t>(in.gcount());
    };
    FrameLogCounts counts = streamFrameLog(source, sink);
    if (in.bad()) return std::nullopt;
    return counts;
}

std::string frameLogStatus(const FrameLogCounts& counts) {
    std::string s = std::string(kFrameLogFile) + ": " + counted(counts.lines, "line", "lines");
    if (counts.skipped) {
        s += ", " + std::to_string(counts.skipped) + " skipped (not a frame line:";
        for (std::size_t n : counts.skippedLines) s += " " + std::to_string(n);
        if (counts.skipped > counts.skippedLines.size()) s += " ...";
        s += ")";
    }
    return s;
}

}  // namespace chart
