#pragma once
#include <chrono>

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 6;  // 0 Sunday ... 6 Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time, as the record log writes them.
    virtual DateTime now() = 0;
    // Time since some fixed moment that only ever goes forward: what durations are measured on,
    // never changed by a new setting of the date or the time.
    virtual std::chrono::nanoseconds steadyNow() = 0;
};
