#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drill/AnswerLines.h"
#include "platform/TextCode.h"

// Rows of the frame table, the order and the removal list: 1500 frames and one row beyond.
inline constexpr int kFrameRows = 1501;
inline constexpr int kMaxFrames = 1500;

struct Frame {
    std::string type;      // the loading pass leaves it empty
    std::string question;  // lines joined by a carriage return alone
    AnswerLines answers;
};

// The drill state of the drill window.
struct DrillState {
    std::vector<Frame> frames = std::vector<Frame>(kFrameRows);
    std::int16_t framecount = 0;
    bool shuffle = true;
    bool removable = true;
    TextCode text = TextCode::Utf8;  // what the loading pass reads the unit file by (counting pass)
    std::vector<std::int16_t> order = std::vector<std::int16_t>(kFrameRows);
    std::int16_t pos = -1;
    std::vector<std::int16_t> removed = std::vector<std::int16_t>(kFrameRows);  // entries 1..removedcount
    std::int16_t removedcount = 0;
};
