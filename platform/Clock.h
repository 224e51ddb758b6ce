#pragma once

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 6;  // 0 Sunday ... 6 Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() = 0;
};
