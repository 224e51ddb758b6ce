#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The frame log, data/frames.txt: one line per frame marked in a run, written by the drill
// program at the run's end and read by the chart. Tab-separated, CR LF, in Windows-1252 when
// every character fits, else UTF-8.
inline constexpr const char* kFrameLogFile = "frames.txt";

enum class RunKind : char { Timing = 'T', Practice = 'P' };
enum class FrameMark : char { Right = 'R', Wrong = 'W', Removed = 'X' };

struct FrameLine {
    std::string date;  // YYYY-MM-DD, the run's start
    std::string time;  // HH:MM:SS, the run's start: the same moment as its record line
    std::string module;
    std::string unit;
    RunKind kind = RunKind::Timing;
    int frame = 0;                  // in the unit file, from 1, in file order
    std::uint32_t fingerprint = 0;  // frameFingerprint of its lines
    FrameMark mark = FrameMark::Right;
    long long answerMs = 0;  // from the question shown to Answer pressed
    long long markMs = 0;    // from the answer shown to the mark
};

// FNV-1a 32 over the frame's question lines and then its answer lines, each line's bytes as read
// followed by a line feed, so that the lines' bounds count too.
std::uint32_t frameFingerprint(const std::vector<std::string>& question, const std::vector<std::string>& answer);

// The line as text (UTF-8), without its line end.
std::string frameLogLine(const FrameLine& line);
// A line of the file as the disk reads it (without its line end, in the text rule's code);
// nothing when it is not a frame line (the reader counts those and goes on).
std::optional<FrameLine> parseFrameLogLine(std::string_view line);
