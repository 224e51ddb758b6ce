#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chart/logic/Content.h"
#include "chart/logic/FrameLogFile.h"
#include "files/FrameLog.h"

namespace chart {

// The time a frame may take and still count as fluent: a minute over the unit's aim rate (aim 20
// a minute: 3 s), 3 s when the unit has no aim.
inline constexpr double kFrameMsWithoutAim = 3000;
double frameMs(std::optional<double> aim);

// One frame's marks as the log holds them, in the order of the file (the order the runs ended).
// Only a removal (X) is no answer: it counts in no figure.
struct FrameHistory {
    std::uint32_t fingerprint = 0;
    std::size_t timings = 0, practice = 0;  // answered (R or W) in timings, in error practice
    std::size_t rightTimings = 0;
    struct Timing {
        FrameMark mark;
        long long answerMs;
    };
    static constexpr std::size_t kKept = 5;
    std::array<Timing, kKept> last{};  // the last timings, a ring
    std::size_t lastCount = 0;         // how many of them there are, up to kKept
    std::size_t lastNext = 0;          // where the next goes
    // The date of the first line with this fingerprint, when an earlier line had another: the
    // frame's text changed, and the marks of the old text are set aside.
    std::string changedOn;
    std::size_t setAside = 0;  // the lines of older texts

    void add(const FrameLine& line);
    // The last n timings (n up to kKept), oldest first.
    std::vector<Timing> lastTimings(std::size_t n) const;
};

// The frames of one unit, gathered from the log a line at a time: only this unit's frames are
// held, each in a few numbers.
class UnitFrames {
public:
    UnitFrames(std::string module, std::string unit) : module_(std::move(module)), unit_(std::move(unit)) {}
    void add(const FrameLine& line);
    const std::map<int, FrameHistory>& frames() const { return frames_; }

private:
    std::string module_, unit_;
    std::map<int, FrameHistory> frames_;
};

// A row of the frame table.
struct FrameRow {
    int frame = 0;
    std::string question;  // its first line, or why there is none
    std::size_t timings = 0, practice = 0;
    std::size_t wrong = 0;               // in timings
    std::optional<double> rightPercent;  // of the timings
    std::optional<double> medianMs;      // of the answer times of the last 5 timings
    std::string lastMarks;               // of the last 3 timings, oldest first: "W R R"
    bool fluent = false;
    std::string note;  // "text changed 2026-12-01: counted afresh (4 earlier marks set aside)"
};

// Right within ms on at least 2 of the last 3 timings.
bool isFluent(const FrameHistory& h, double ms);
// The median of the answer times of the last 5 timings: the middle one, or the mean of the two
// middle ones; nothing without a timing.
std::optional<double> medianAnswerMs(const FrameHistory& h);

// The first line of each frame's question as the unit file holds it, by frame number from 1; or
// why they cannot be had.
struct UnitQuestions {
    std::vector<std::string> firstLines;
    std::string problem;  // not empty: the unit file was not read, and why
};
UnitQuestions questionsOf(Disk& disk, const ContentInfo& content, const std::string& module, const std::string& unit,
                          const std::string& key);

struct FrameReport {
    std::string module, unit;
    double frameMs = kFrameMsWithoutAim;
    std::optional<double> aim;          // the unit's aim rate, when it has one
    std::string contentNote;            // why the questions are not shown, when they are not
    std::vector<FrameRow> rows;         // hardest first
    std::size_t changed = 0;            // frames whose text changed
    std::optional<FrameLogCounts> log;  // nothing: the frame log could not be read
    std::string logPath;
};

// The rows of the frames the log and the unit file know, hardest first: not fluent, then most
// wrong in timings, then slowest (the median; none last), then by number. A frame of the unit
// file that was never marked has a row too.
std::vector<FrameRow> frameRows(const UnitFrames& frames, const UnitQuestions& questions, const std::string& noQuestion,
                                double ms);
bool harderFirst(const FrameRow& a, const FrameRow& b);

// The table of one unit: the frame log of the learner's folder read through, the content (when
// given) for the aim and the questions.
FrameReport loadFrameTable(Disk& disk, const std::string& learnerFolder, const std::string& module,
                           const std::string& unit, const std::optional<ContentInfo>& content, const std::string& key);
FrameReport loadFrameTable(const std::string& learnerFolder, const std::string& module, const std::string& unit,
                           const std::optional<ContentInfo>& content, const std::string& key);

// The columns and a row's cells as the window and the CSV show them.
const std::vector<std::string>& frameColumns();
std::vector<std::string> frameCells(const FrameRow& row);
// "Frame time 3 s (aim 20 a minute). 2 frames changed their text: their marks start afresh."
std::string frameTableSummary(const FrameReport& table);
// Header and one line a row, CR LF; the question quoted after "'" where a spreadsheet would run it.
std::string frameCsv(const FrameReport& table);

}  // namespace chart
