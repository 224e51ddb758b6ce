#pragma once
#include <string>

// Text read aloud by the system's speech engine.
class Speech {
public:
    virtual ~Speech() = default;
    // Empty when text can be read aloud; otherwise why not, in a sentence for the learner.
    virtual std::string unavailable() = 0;
    // Reads the text aloud in the voice of the locale ("fr_FR"), or of the desktop's language
    // when the locale is empty or has no voice. What is still being read is cut short.
    virtual void say(const std::string& text, const std::string& locale) = 0;
};
