#pragma once
#include <string>

class Locale {
public:
    virtual ~Locale() = default;
    // The decimal sign of the learner's locale: one ASCII character.
    virtual char decimalSign() = 0;
    // The full name of a weekday (0 Sunday ... 6 Saturday) in the locale's language, as UTF-8 text.
    virtual std::string weekdayName(int weekday) = 0;
};
