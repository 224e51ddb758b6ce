#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "chart/logic/ClassView.h"
#include "chart/logic/Content.h"
#include "files/FrameLog.h"

namespace chart {

// How far back a learner's log counts for the class's hardest frames: the last 14 days of it,
// up to the day of its last line.
inline constexpr int kHardestDays = 14;
// How many frames a unit lists.
inline constexpr std::size_t kHardestListed = 10;

// A frame of a unit: its number and its text's fingerprint, so that a frame whose text changed
// is another frame.
struct FrameKey {
    std::string module, unit;
    int frame = 0;
    std::uint32_t fingerprint = 0;
    bool operator<(const FrameKey& o) const {
        return std::tie(module, unit, frame, fingerprint) < std::tie(o.module, o.unit, o.frame, o.fingerprint);
    }
};

// One learner's wrong marks in timings, by frame and day, gathered a line at a time. Days older
// than the window before the latest day seen are dropped as the reading goes, so a long log
// costs no more than its last weeks.
class LearnerMisses {
public:
    void add(const FrameLine& line);
    // The wrong marks of each frame in the window that ends on the log's last day.
    std::map<FrameKey, std::size_t> inWindow() const;
    std::optional<int> lastDay() const { return lastDay_; }

private:
    void prune();
    std::optional<int> lastDay_;
    std::map<FrameKey, std::map<int, std::size_t>> byDay_;
    std::size_t held_ = 0;  // day entries held, for pruning now and then
};

struct HardFrame {
    std::string module, unit;
    int frame = 0;
    std::uint32_t fingerprint = 0;
    std::size_t rank = 0;      // 1 for its unit's hardest
    std::string question;      // its first line, or why there is none
    std::size_t wrong = 0;     // across the class
    std::size_t learners = 0;  // who marked it wrong at least once
};

struct HardestFrames {
    std::vector<HardFrame> rows;  // by module and unit, in name order; each unit's hardest first
    std::size_t learners = 0;     // whose frame log was read
    std::size_t withoutLog = 0;   // learners' folders with no frame log
    std::size_t linesSkipped = 0;
    std::vector<std::string> problems;  // "3b/Ann: Cannot read ..."
};

// Adds one learner's window to the class's counts.
void addLearner(std::map<FrameKey, HardFrame>& counts, const LearnerMisses& learner);
// Each unit's kHardestListed frames marked wrong most often (then by more learners, then by
// number), questions filled from the content when there is one.
std::vector<HardFrame> hardestOf(const std::map<FrameKey, HardFrame>& counts);

HardestFrames loadHardestFrames(const std::vector<LearnerFolder>& folders, const std::optional<ContentInfo>& content,
                                const std::string& key);
HardestFrames loadHardestFrames(const std::string& classFolder, const std::optional<ContentInfo>& content,
                                const std::string& key);

const std::vector<std::string>& hardestColumns();
std::vector<std::string> hardestCells(const HardFrame& row);
std::string hardestCsv(const HardestFrames& table);
// "12 learners' frame logs read, 3 folders without one".
std::string hardestStatus(const HardestFrames& table);

}  // namespace chart
