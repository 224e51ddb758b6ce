#pragma once

class Random {
public:
    virtual ~Random() = default;
    virtual void seedFromClock() = 0;
    // The next number in [0, 1).
    virtual float next() = 0;
};
