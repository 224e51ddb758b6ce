/*
 * Measures UTF-8 text by adding up a table width for each character, and breaks text into lines
 * that fit a given width. Both public functions step through the bytes with sequenceLength, which
 * decodes one character and says how far to move on; it returns at least 1, so malformed bytes
 * cannot stall a loop. wrapText judges each candidate line by textWidth, so wrapping and measuring
 * agree.
 */
#include "chart/logic/TextMeasure.h"

#include <cstdint>

namespace chart {
namespace {

// Advance widths of the printable ASCII characters (space to tilde) in thousandths of the pixel
// size, rounded up.
constexpr std::uint16_t kRegular[95] = {278,  278, 355, 557, 557, 890, 667, 191, 333, 333, 390, 584, 278, 333, 278, 278,
                                        557,  557, 557, 557, 557, 557, 557, 557, 557, 557, 278, 278, 584, 584, 584, 557,
                                        1016, 667, 667, 723, 723, 667, 611, 778, 723, 278, 500, 667, 557, 833, 723, 778,
                                        667,  778, 723, 667, 611, 723, 667, 944, 667, 667, 611, 278, 278, 278, 470, 557,
                                        333,  557, 557, 500, 557, 557, 278, 557, 557, 223, 223, 500, 223, 833, 557, 557,
                                        557,  557, 333, 500, 278, 557, 500, 723, 500, 500, 500, 334, 260, 334, 584};
// Indexed as kRegular is, by code point minus 0x20; thousandths uses one index for both tables, so
// their order must match.
constexpr std::uint16_t kBold[95] = {278, 333, 475, 557, 557, 890, 723, 238, 333, 333, 390, 584, 278, 333, 278, 278,
                                     557, 557, 557, 557, 557, 557, 557, 557, 557, 557, 333, 333, 584, 584, 584, 611,
                                     976, 723, 723, 723, 723, 667, 611, 778, 723, 278, 557, 723, 611, 833, 723, 778,
                                     667, 778, 723, 667, 611, 723, 667, 944, 667, 667, 611, 333, 278, 333, 584, 557,
                                     333, 557, 611, 557, 611, 557, 333, 611, 611, 278, 278, 557, 278, 890, 611, 611,
                                     611, 611, 390, 557, 333, 611, 557, 778, 557, 557, 500, 390, 280, 390, 584};
// Other letters: as wide as the widest usual capitals; wide (East Asian) ones a whole em.
constexpr std::uint16_t kOther = 780, kWide = 1000;

// The code point starting at text[at] and the bytes it takes; a byte that starts no valid
// sequence counts as one character of its own.
std::size_t sequenceLength(std::string_view text, std::size_t at, char32_t& codePoint) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 1;
    if (at + length > text.size()) length = 1;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        // Only the lead byte is used up here, so the byte that broke the sequence is read afresh
        // as a possible start.
        if ((next & 0xC0) != 0x80) {
            codePoint = lead;
            return 1;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

double thousandths(char32_t c, bool bold) {
    if (c >= 0x20 && c < 0x7F) return (bold ? kBold : kRegular)[c - 0x20];
    if (c < 0x20 || c == 0x7F) return 0;
    return c >= 0x2E80 ? kWide : kOther;
}

}  // namespace

// "Hi" in regular at 12 pixels is (723 + 223) * 12 / 1000 = 11.352. Control characters, newlines
// included, add nothing.
double textWidth(std::string_view utf8, double pixelSize, bool bold) {
    double total = 0;
    char32_t c = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        at += sequenceLength(utf8, at, c);
        total += thousandths(c, bold);
    }
    return total * pixelSize / 1000;
}

std::vector<std::string> wrapText(std::string_view utf8, double pixelSize, bool bold, double width) {
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](std::string_view t) { return textWidth(t, pixelSize, bold) <= width; };
    auto addWord = [&](std::string_view word) {
        std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (fits(joined)) {
            line = std::move(joined);
            return;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        // Too wide alone: as many characters a line as fit, at least one.
        char32_t c = 0;
        for (std::size_t at = 0; at < word.size();) {
            std::size_t length = sequenceLength(word, at, c);
            std::string_view piece = word.substr(at, length);
            // An empty line takes its first character unmeasured, so even a width of 0 makes
            // progress. The word's tail stays in line, where the next word may join it.
            if (!line.empty() && !fits(line + std::string(piece))) lines.push_back(std::move(line)), line.clear();
            line += piece;
            at += length;
        }
    };
    std::size_t start = 0;
    // After a trailing space start equals the size, which substr still accepts; the empty word is
    // skipped, as between doubled spaces.
    while (start <= utf8.size()) {
        std::size_t space = utf8.find(' ', start);
        std::string_view word =
            utf8.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        if (!word.empty()) addWord(word);
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace chart
