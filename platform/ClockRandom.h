#pragma once
#include <random>

#include "platform/Random.h"

// A Mersenne Twister seeded from the clock.
class ClockRandom : public Random {
public:
    void seedFromClock() override;
    float next() override;

private:
    std::mt19937 engine_{5489u};
};
