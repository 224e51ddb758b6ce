#include "platform/qt/QtSpeech.h"

#include <QTextToSpeech>

#include "platform/qt/QtText.h"

QtSpeech::QtSpeech() = default;
QtSpeech::~QtSpeech() = default;

QTextToSpeech* QtSpeech::engine() {
    if (!tried_) {
        tried_ = true;
        if (!QTextToSpeech::availableEngines().isEmpty()) engine_ = std::make_unique<QTextToSpeech>();
    }
    return engine_.get();
}

std::string QtSpeech::unavailable() {
    if (QTextToSpeech::availableEngines().isEmpty())
        return "No speech engine is installed (Qt TextToSpeech finds none; on Debian it needs "
               "qt6-speech-speechd-plugin and speech-dispatcher).";
    // The engine itself is asked only once it has been started, by the first text to read.
    if (engine_ && engine_->state() == QTextToSpeech::Error)
        return "The speech engine does not answer: " + textOf(engine_->errorString());
    return {};
}

void QtSpeech::say(const std::string& text, const std::string& locale) {
    QTextToSpeech* speech = engine();
    if (!speech || speech->state() == QTextToSpeech::Error) return;
    // The module's language where a voice speaks it; the desktop's otherwise.
    QLocale wanted = locale.empty() ? QLocale::system() : QLocale(QString::fromStdString(locale));
    if (!speech->availableLocales().contains(wanted)) {
        for (const QLocale& other : speech->availableLocales())
            if (other.language() == wanted.language()) {
                wanted = other;
                break;
            }
    }
    if (wanted.name() != locale_) {
        locale_ = wanted.name();
        speech->setLocale(wanted);
    }
    speech->say(qtText(text));
}
