#include "import/DeckText.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

void addTrimmed(std::vector<std::string>& lines, std::string_view line) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && blank(line[begin])) ++begin;
    while (end > begin && blank(line[end - 1])) --end;
    if (end > begin) lines.emplace_back(line.substr(begin, end - begin));
}

}  // namespace

std::vector<std::string> deckLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        addTrimmed(lines, text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    addTrimmed(lines, text.substr(start));
    return lines;
}

std::string counted(std::size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

DeckPart& partOf(Deck& deck, const std::vector<std::string>& path) {
    for (auto& part : deck.parts)
        if (part.path == path) return part;
    deck.parts.push_back(DeckPart{path, {}});
    return deck.parts.back();
}
