#pragma once
#include "platform/Clock.h"

// The local date and time of the machine, and its steady clock.
class SystemClock : public Clock {
public:
    DateTime now() override;
    std::chrono::nanoseconds steadyNow() override;
};
