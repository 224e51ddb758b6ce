#include "drill/ReadAloud.h"

#include "platform/Speech.h"

namespace {

// Line ends as the screen has them (CR LF, a lone CR, LF) become one LF; blank lines go.
std::string spokenLines(const std::string& text) {
    std::string out, line;
    auto endLine = [&] {
        if (line.find_first_not_of(" \t") != std::string::npos) {
            if (!out.empty()) out += '\n';
            out += line;
        }
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            endLine();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    endLine();
    return out;
}

}  // namespace

std::string ReadAloud::unavailable() const {
    if (!speech_) return "This program was built without speech.";
    return speech_->unavailable();
}

void ReadAloud::question(const std::string& text) { say(text); }

void ReadAloud::answer(const AnswerLines& lines) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!text.empty()) text += '\n';
        text += lines[k];
    }
    say(text);
}

void ReadAloud::say(const std::string& text) {
    if (!on_ || !speech_) return;
    const std::string spoken = spokenLines(text);
    if (!spoken.empty()) speech_->say(spoken, locale_);
}
