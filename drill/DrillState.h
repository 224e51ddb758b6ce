#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/FrameTable.h"
#include "platform/TextCode.h"

// The drill state of the drill window.
struct DrillState {
    FrameTable frames = FrameTable(kFrameRows);
    std::int16_t framecount = 0;
    bool shuffle = true;
    bool removable = true;
    TextCode text = TextCode::Utf8;  // what the loading pass reads the unit file by (counting pass)
    std::vector<std::int16_t> order = std::vector<std::int16_t>(kFrameRows);
    std::int16_t pos = -1;
    std::vector<std::int16_t> removed = std::vector<std::int16_t>(kFrameRows);  // entries 1..removedcount
    std::int16_t removedcount = 0;
    // Error practice: the rows a pass goes through, in file order; empty for the whole deck.
    std::vector<std::int16_t> only;
};
