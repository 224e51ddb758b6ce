#include "import/TextDecks.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "import/DeckText.h"
#include "import/DelimitedText.h"
#include "import/HtmlText.h"
#include "import/SourceBytes.h"
#include "platform/ProgramError.h"

namespace {

std::string loweredAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string titleOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::vector<std::string> deckPath(const std::string& deck) {
    std::vector<std::string> path;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = deck.find("::", start);
        std::string name = deck.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto lines = deckLines(name);
        std::string joined;
        for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
        if (!joined.empty()) path.push_back(joined);
        if (end == std::string::npos) return path;
        start = end + 2;
    }
}

struct AnkiHeader {
    std::string separator = "\t";
    bool html = false;
    std::vector<std::string> columns;
    std::optional<std::size_t> deckColumn, notetypeColumn, tagsColumn, guidColumn;  // from 0
    std::string deck;                                                               // #deck: for every note
    int lines = 0;                                                                  // header lines read
};

std::size_t columnNumber(const std::string& value, const std::string& source, int line, const std::string& key) {
    std::size_t n = 0;
    for (char c : value) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || n > 10000)
            throw ProgramError::content(source, line, "#" + key + ": " + value + " is no column number.");
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n == 0) throw ProgramError::content(source, line, "#" + key + ": " + value + " is no column number.");
    return n - 1;
}

AnkiHeader ankiHeader(std::string_view text, const std::string& source, std::size_t& at) {
    AnkiHeader h;
    std::vector<std::string> columnsLine;
    std::string columnsText;
    while (at < text.size() && text[at] == '#') {
        const std::size_t end = text.find_first_of("\r\n", at);
        const std::string line(
            text.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1));
        ++h.lines;
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;  // a comment
        const std::string key = loweredAscii(line.substr(0, colon));
        const std::string value = line.substr(colon + 1);
        if (key == "separator") {
            h.separator = separatorNamed(value);
            if (h.separator.empty()) throw ProgramError::content(source, h.lines, "#separator: names no separator.");
        } else if (key == "html") {
            h.html = loweredAscii(value) == "true";
        } else if (key == "columns") {
            columnsText = value;
        } else if (key == "deck column") {
            h.deckColumn = columnNumber(value, source, h.lines, key);
        } else if (key == "notetype column") {
            h.notetypeColumn = columnNumber(value, source, h.lines, key);
        } else if (key == "tags column") {
            h.tagsColumn = columnNumber(value, source, h.lines, key);
        } else if (key == "guid column") {
            h.guidColumn = columnNumber(value, source, h.lines, key);
        } else if (key == "deck") {
            h.deck = value;
        }
    }
    // The columns are named with the separator the header chose, wherever #separator: stood.
    if (!columnsText.empty()) {
        const auto records = splitRecords(columnsText, h.separator, true, source);
        if (!records.empty()) h.columns = records[0].fields;
    }
    return h;
}

std::string fieldText(const std::string& field, bool html) { return html ? plainTextOfHtml(field) : field; }

}  // namespace

std::string separatorNamed(const std::string& name) {
    const std::string n = loweredAscii(name);
    if (n == "tab" || n == "\\t") return "\t";
    if (n == "comma") return ",";
    if (n == "semicolon") return ";";
    if (n == "space") return " ";
    if (n == "pipe") return "|";
    if (n == "colon") return ":";
    return name;
}

bool looksLikeAnkiText(std::string_view firstBytes) {
    if (firstBytes.substr(0, 3) == "\xEF\xBB\xBF") firstBytes.remove_prefix(3);
    for (std::string_view key : {"#separator:", "#html:", "#columns:", "#deck column:", "#notetype column:",
                                 "#tags column:", "#guid column:", "#deck:", "#notetype:", "#tags:"})
        if (firstBytes.substr(0, key.size()) == key) return true;
    return false;
}

Deck readAnkiTextBytes(std::string_view bytes, const std::string& source, const DeckOptions& options) {
    const std::string text = textOfBytes(bytes);
    std::size_t at = 0;
    const AnkiHeader h = ankiHeader(text, source, at);
    Deck deck;
    deck.source = source;
    deck.title = titleOf(source);

    // The columns that hold the note's fields, in order.
    std::size_t questionColumn = 0;
    std::size_t answerColumn = 1;
    const auto special = [&](std::size_t c) {
        return c == h.deckColumn || c == h.notetypeColumn || c == h.tagsColumn || c == h.guidColumn;
    };
    if (!options.fields.empty()) {
        if (options.fields.size() != 2)
            throw ProgramError::content(source, 0, "--fields names the question's field and the answer's, two names.");
        if (h.columns.empty())
            throw ProgramError::content(source, 0,
                                        "--fields chooses fields by name, and the file has no #columns: line to name "
                                        "them.");
        std::size_t found[2];
        for (int k = 0; k < 2; ++k) {
            auto it = std::find(h.columns.begin(), h.columns.end(), options.fields[static_cast<std::size_t>(k)]);
            if (it == h.columns.end()) {
                std::string names;
                for (const auto& c : h.columns) names += (names.empty() ? "" : ", ") + c;
                throw ProgramError::content(source, 0,
                                            "--fields: the file has no column \"" +
                                                options.fields[static_cast<std::size_t>(k)] + "\" (it has " + names +
                                                ").");
            }
            found[k] = static_cast<std::size_t>(it - h.columns.begin());
        }
        questionColumn = found[0];
        answerColumn = found[1];
    } else {
        std::vector<std::size_t> plain;
        for (std::size_t c = 0; plain.size() < 2 && c < 64; ++c)
            if (!special(c)) plain.push_back(c);
        questionColumn = plain[0];
        answerColumn = plain[1];
    }

    std::size_t oneSided = 0;
    for (const DelimitedRecord& r :
         splitRecords(std::string_view(text).substr(at), h.separator, true, source, h.lines + 1)) {
        DeckFrame frame;
        frame.where = "line " + std::to_string(r.line);
        if (questionColumn < r.fields.size()) frame.question = deckLines(fieldText(r.fields[questionColumn], h.html));
        if (answerColumn < r.fields.size()) frame.answer = deckLines(fieldText(r.fields[answerColumn], h.html));
        if (frame.question.empty() || frame.answer.empty()) {
            ++oneSided;
            continue;
        }
        std::string deckName = h.deck;
        if (h.deckColumn && *h.deckColumn < r.fields.size()) deckName = r.fields[*h.deckColumn];
        partOf(deck, deckPath(deckName)).frames.push_back(std::move(frame));
    }
    if (oneSided > 0)
        deck.warnings.push_back(counted(oneSided, "note", "notes") + " without both a question and an answer skipped.");
    return deck;
}

Deck readAnkiText(const std::string& path, const DeckOptions& options) {
    return readAnkiTextBytes(readSourceBytes(path), path, options);
}

Deck readMnemosyneTextBytes(std::string_view bytes, const std::string& source, const DeckOptions& options) {
    const std::string text = textOfBytes(bytes);
    Deck deck;
    deck.source = source;
    deck.title = titleOf(source);
    std::size_t oneSided = 0;
    for (const DelimitedRecord& r : splitRecords(text, "\t", false, source)) {
        if (r.fields.size() < 2)
            throw ProgramError::content(source, r.line,
                                        "the line has no tab; each line holds a question, a tab and the answer.");
        if (r.fields.size() > 3)
            throw ProgramError::content(source, r.line,
                                        "the line has " + std::to_string(r.fields.size()) +
                                            " fields; Mnemosyne writes two (question, answer) or three (foreign word, "
                                            "pronunciation, meaning).");
        DeckFrame frame;
        frame.where = "line " + std::to_string(r.line);
        frame.question = deckLines(plainTextOfHtml(r.fields[0]));
        frame.answer = deckLines(plainTextOfHtml(r.fields.back()));
        if (r.fields.size() == 3 && options.extras)
            for (auto& line : deckLines(plainTextOfHtml(r.fields[1]))) frame.answer.push_back(std::move(line));
        if (frame.question.empty() || frame.answer.empty()) {
            ++oneSided;
            continue;
        }
        partOf(deck, {}).frames.push_back(std::move(frame));
    }
    if (oneSided > 0)
        deck.warnings.push_back(counted(oneSided, "card", "cards") + " without both a question and an answer skipped.");
    return deck;
}

Deck readMnemosyneText(const std::string& path, const DeckOptions& options) {
    return readMnemosyneTextBytes(readSourceBytes(path), path, options);
}

Deck readCopiedTableBytes(std::string_view bytes, const std::string& source, const DeckOptions& options) {
    const std::string separator = separatorNamed(options.separator.value_or("tab"));
    if (separator.empty()) throw ProgramError::content(source, 0, "--separator is empty.");
    if (separator.find_first_of("\r\n") != std::string::npos)
        throw ProgramError::content(source, 0, "--separator holds a line break; rows end at line breaks.");
    const std::string text = textOfBytes(bytes);
    Deck deck;
    deck.source = source;
    deck.title = titleOf(source);
    DeckPart& part = partOf(deck, {});
    int line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view row = std::string_view(text).substr(start, end - start);
        ++line;
        start =
            end + (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        if (deckLines(row).empty()) continue;
        const std::size_t cut = row.find(separator);
        if (cut == std::string_view::npos) {
            if (part.frames.empty())
                throw ProgramError::content(source, line,
                                            "the line has no separator \"" +
                                                (separator == "\t" ? std::string("\\t") : separator) +
                                                "\" between the question and the answer.");
            for (auto& l : deckLines(row)) part.frames.back().answer.push_back(std::move(l));
            continue;
        }
        DeckFrame frame;
        frame.where = "line " + std::to_string(line);
        frame.question = deckLines(row.substr(0, cut));
        frame.answer = deckLines(row.substr(cut + separator.size()));
        if (frame.question.empty())
            throw ProgramError::content(source, line, "the line has no question before its separator.");
        part.frames.push_back(std::move(frame));
    }
    std::size_t noAnswer = 0;
    std::erase_if(part.frames, [&](const DeckFrame& f) { return f.answer.empty() && ++noAnswer; });
    if (noAnswer > 0) deck.warnings.push_back(counted(noAnswer, "row", "rows") + " without an answer skipped.");
    return deck;
}

Deck readCopiedTable(const std::string& path, const DeckOptions& options) {
    return readCopiedTableBytes(readSourceBytes(path), path, options);
}
