#pragma once
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/ProgramEnd.h"
#include "platform/Random.h"

// A clock that always tells the time it was set to; its steady time moves only when a test moves it.
class FixedClock : public Clock {
public:
    DateTime time;
    std::chrono::nanoseconds steady{0};
    DateTime now() override { return time; }
    std::chrono::nanoseconds steadyNow() override { return steady; }
};

// English weekday names and a chosen decimal sign.
class FixedLocale : public Locale {
public:
    char sign = '.';
    std::vector<std::string> days{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    char decimalSign() override { return sign; }
    std::string weekdayName(int weekday) override { return days.at(static_cast<std::size_t>(weekday)); }
};

// Numbers from a list, then a fixed step sequence; counts the seeds.
class ScriptedRandom : public Random {
public:
    std::deque<float> values;
    int seeds = 0;
    void seedFromClock() override { ++seeds; }
    float next() override {
        if (values.empty()) {
            step_ = step_ * 0.6180339f + 0.1f;
            step_ -= static_cast<float>(static_cast<int>(step_));
            return step_;
        }
        float v = values.front();
        values.pop_front();
        return v;
    }

private:
    float step_ = 0.5f;
};

// Thrown instead of ending the process, so a test sees where the program would have ended.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("the program ended") {}
};

class ThrowingProgramEnd : public ProgramEnd {
public:
    int ends = 0;
    int lastStatus = -1;  // the exit status of the last end
    [[noreturn]] void endWith(int status) override {
        ++ends;
        lastStatus = status;
        throw ProgramEnded();
    }
};
