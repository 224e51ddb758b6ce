#pragma once
// What every deck a reader makes holds, whatever the file: frames with lines on both sides, no
// line empty, broken or padded, every byte UTF-8. A refusal is a content error naming the file.
#include <QString>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "import/Deck.h"
#include "platform/ProgramError.h"

inline bool isUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString() == text;
}

inline void requireShownLine(const std::string& line) {
    require(!line.empty(), "no line is empty");
    require(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos, "no line breaks a line");
    require(line.front() != ' ' && line.back() != ' ', "lines are trimmed");
    require(isUtf8(line), "lines are UTF-8");
}

inline void requireWholeDeck(const Deck& deck, const std::string& path) {
    require(deck.source == path, "the deck names its file");
    for (const auto& part : deck.parts) {
        require(!part.frames.empty(), "a part has frames");
        for (const auto& frame : part.frames) {
            require(!frame.question.empty() && !frame.answer.empty(), "a frame has both sides");
            for (const auto& line : frame.question) requireShownLine(line);
            for (const auto& line : frame.answer) requireShownLine(line);
            require(!frame.where.empty(), "a frame says where it comes from");
        }
    }
}

inline void requireNamedRefusal(const ProgramError& e, const std::string& path) {
    require(e.isContentError() && e.file() == path && !e.description().empty(), "a refusal names the file");
}
