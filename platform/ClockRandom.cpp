#include "platform/ClockRandom.h"

#include <chrono>

void ClockRandom::seedFromClock() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
    engine_.seed(seq);
}

float ClockRandom::next() {
    // 24 random bits give every float step of [0, 1) evenly and never 1 itself.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}
