#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "files/FrameLog.h"

// A frame marked in a run: which row of the unit, its mark, and its two times in milliseconds.
struct MarkedFrame {
    int frame = 0;  // row of the frame table, 0-based in file order
    FrameMark mark = FrameMark::Right;
    long long answerMs = 0;
    long long markMs = 0;
    bool operator==(const MarkedFrame&) const = default;
};

// The frames a run marks, one entry per place in the deck's passes: a place shown again after
// Previous and marked again keeps its last mark and the times of its last showing.
class RunFrames {
public:
    void clear();
    // A frame's question shows at `place` (the pass through the deck and the position in it).
    void shown(int pass, int pos, int frame, std::chrono::nanoseconds at);
    // Answer pressed on the question on screen.
    void answered(std::chrono::nanoseconds at);
    // The frame on screen marked Right or Wrong after its answer, or removed at either stage.
    void marked(FrameMark mark, std::chrono::nanoseconds at);

    const std::vector<MarkedFrame>& frames() const { return frames_; }
    // The rows marked wrong, each once, in file order.
    std::vector<int> wrongFrames() const;
    // The rows whose last mark in the run was Wrong, each once, in file order.
    std::vector<int> stillWrongFrames() const;

private:
    struct Showing {
        std::pair<int, int> place;
        int frame = 0;
        std::chrono::nanoseconds shownAt{0};
        std::optional<std::chrono::nanoseconds> answeredAt;
    };
    std::optional<Showing> current_;
    std::vector<MarkedFrame> frames_;
    std::map<std::pair<int, int>, std::size_t> byPlace_;
};
