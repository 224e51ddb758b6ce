#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "import/Deck.h"
#include "import/DeckReaders.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/DeckImport.h"

// What every reader of another program's deck promises on any bytes: a refusal only as a content
// error naming the source; frames of lines that are text for a unit file; and a layout that keeps
// the drill program's limits, or refuses as a content error.
inline void checkDeckReader(const std::function<Deck()>& read, const std::string& source) {
    Deck deck;
    try {
        deck = read();
    } catch (const ProgramError& e) {
        require(e.isContentError() && e.file() == source, "a refusal is a content error naming the file");
        return;
    }
    for (const auto& part : deck.parts)
        for (const auto& frame : part.frames) {
            require(!frame.question.empty() && !frame.answer.empty(), "a frame has both sides");
            for (const auto* lines : {&frame.question, &frame.answer})
                for (const auto& line : *lines) {
                    require(!line.empty() && line.find_first_of("\r\n") == std::string::npos, "one line each");
                    require(line.front() != ' ' && line.back() != ' ', "no outer blanks");
                }
        }
    DeckLayout layout;
    try {
        layout = layOutDeck(deck, std::nullopt);
    } catch (const ProgramError& e) {
        require(e.isContentError(), "the layout refuses only with a content error");
        return;
    }
    std::size_t frames = 0;
    for (const auto& module : layout.modules) {
        require(nameFault(module.name, true).empty(), "a module name the tools accept");
        require(!module.units.empty() && module.units.size() <= 24, "1 to 24 units a module");
        for (const auto& unit : module.units) {
            require(nameFault(unit.name, false).empty(), "a unit name the tools accept");
            require(!unit.frames.empty() && unit.frames.size() <= 1500, "1 to 1500 frames a unit");
            for (const auto& frame : unit.frames) require(frame.answer.size() <= 14, "14 answer lines at most");
            frames += unit.frames.size();
        }
    }
    std::size_t all = 0;
    for (const auto& part : deck.parts) all += part.frames.size();
    require(frames == all, "every frame laid out, none lost");
}

// A text reader of any bytes under the two sets of options every text target tries: the defaults,
// then extras, the second side and a separator of several characters.
template <typename Reader>
void fuzzTextDeck(const std::uint8_t* data, std::size_t size, Reader read) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string source = "deck";
    for (int variant = 0; variant < 2; ++variant) {
        DeckOptions options;
        options.extras = variant == 1;
        options.questionSide = variant;
        if (variant == 1) options.separator = " - ";
        checkDeckReader([&] { return read(bytes, source, options); }, source);
    }
}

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
