#pragma once
#include <string>
#include <vector>

#include "files/AnswerLines.h"

// Rows of the frame table, the order and the removal list: 1500 frames and one row beyond.
inline constexpr int kFrameRows = 1501;
inline constexpr int kMaxFrames = 1500;

struct Frame {
    std::string type;      // the loading pass leaves it empty
    std::string question;  // lines joined by a carriage return alone
    AnswerLines answers;
};

// The frame table: rows that keep their storage from one unit to the next.
using FrameTable = std::vector<Frame>;
