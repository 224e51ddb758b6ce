#pragma once
#include <QLocale>
#include <memory>
#include <string>

#include "platform/Speech.h"

class QTextToSpeech;

// Speech through Qt TextToSpeech (on Debian, speech-dispatcher). The engine starts at the first
// question asked of it, so that a learner who never reads aloud never starts one.
class QtSpeech : public Speech {
public:
    QtSpeech();
    ~QtSpeech() override;

    std::string unavailable() override;
    void say(const std::string& text, const std::string& locale) override;

private:
    QTextToSpeech* engine();

    std::unique_ptr<QTextToSpeech> engine_;
    bool tried_ = false;
    QString locale_;  // of the voice set last; empty before the first
};
