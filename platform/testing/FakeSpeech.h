#pragma once
#include <string>
#include <vector>

#include "platform/Speech.h"

// Speech that only writes down what it was asked to read, and in which voice.
class FakeSpeech : public Speech {
public:
    struct Said {
        std::string text;
        std::string locale;
        bool operator==(const Said& other) const { return text == other.text && locale == other.locale; }
    };
    std::string reason;  // what unavailable() answers; empty: it can speak
    std::vector<Said> said;

    std::string unavailable() override { return reason; }
    void say(const std::string& text, const std::string& locale) override { said.push_back({text, locale}); }
};
