#pragma once
#include "platform/Clock.h"

// The local date and time of the machine.
class SystemClock : public Clock {
public:
    DateTime now() override;
};
