#pragma once
#include <string>

#include "files/AnswerLines.h"

class Speech;

// The drill screen's questions and answers read aloud, when the learner has asked for it and
// speech can be heard: each question as it shows, the model answer when it is revealed, in the
// voice of the module's language.
class ReadAloud {
public:
    // speech: null when the program has no speech at all.
    explicit ReadAloud(Speech* speech) : speech_(speech) {}

    // Empty when the learner can have text read aloud; otherwise why not.
    std::string unavailable() const;
    bool on() const { return on_; }
    // Asked for or not; there is no reading without speech.
    void setOn(bool on) { on_ = on && unavailable().empty(); }
    // The locale of the voice ("fr_FR"); empty: the desktop's language.
    void setLocale(std::string locale) { locale_ = std::move(locale); }
    const std::string& locale() const { return locale_; }

    // The question as the screen shows it: its lines, a carriage return starting a new one.
    void question(const std::string& text);
    // The answer lines that hold text, one after the other.
    void answer(const AnswerLines& lines);

private:
    void say(const std::string& text);

    Speech* speech_;
    bool on_ = false;
    std::string locale_;
};
