#include "platform/TextCode.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Unicode of the Windows-1252 codes 0x80 to 0x9F; the open codes keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The length of the valid UTF-8 sequence at text[i], or 0 when there is none.
std::size_t sequenceAt(std::string_view text, std::size_t i, char32_t& code) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;  // a continuation byte, an overlong lead (C0, C1) or beyond U+10FFFF (F5-FF)
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Where the first byte beyond ASCII stands from `from` on, or the size when there is none. Most
// lines are plain ASCII: they are looked at eight bytes at a time.
std::size_t firstBeyondAscii(std::string_view text, std::size_t from = 0) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        if (word & kHighBits) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

// The Windows-1252 code of a character, or -1 when it has none.
int cp1252Code(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

void TextRule::see(std::string_view bytes) {
    for (std::size_t i = firstBeyondAscii(bytes); i < bytes.size(); i = firstBeyondAscii(bytes, i)) {
        beyondAscii_ = true;
        char32_t code = 0;
        std::size_t length = valid_ ? sequenceAt(bytes, i, code) : 0;
        if (length == 0) {
            valid_ = false;
            return;  // the verdict cannot change any more
        }
        multiByte_ = true;
        i += length;
    }
}

TextCode textCodeOf(std::string_view bytes) {
    TextRule rule;
    rule.see(bytes);
    return rule.code();
}

std::string_view withoutByteOrderMark(std::string_view firstLine) {
    if (firstLine.substr(0, kByteOrderMark.size()) == kByteOrderMark) firstLine.remove_prefix(kByteOrderMark.size());
    return firstLine;
}

std::string decodeText(std::string_view bytes, TextCode code) {
    if (code == TextCode::Utf8) return std::string(bytes);
    std::string text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        auto byte = static_cast<unsigned char>(b);
        if (byte < 0x80) text.push_back(b);
        else appendUtf8(text, byte <= 0x9F ? kHigh[byte - 0x80] : byte);
    }
    return text;
}

std::string decodeByRule(std::string_view bytes) { return decodeText(bytes, textCodeOf(bytes)); }

bool fitsCp1252(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        std::size_t length = sequenceAt(text, i, code);
        if (length == 0 || cp1252Code(code) < 0) return false;
        i += length;
    }
    return true;
}

std::string encodeCp1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        std::size_t length = sequenceAt(text, i, code);
        if (length == 0) {
            bytes.push_back('?');
            ++i;
            continue;
        }
        i += length;
        int byte = cp1252Code(code);
        bytes.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return bytes;
}

std::string encodeForWriting(std::string_view text) {
    if (!fitsCp1252(text)) return std::string(text);
    std::string bytes = encodeCp1252(text);
    // Windows-1252 bytes that happen to be valid UTF-8 ("Ã©" is C3 A9) would read back as other
    // characters ("é"): such a text is written in UTF-8, which reads back as itself.
    if (textCodeOf(bytes) == TextCode::Utf8) return std::string(text);
    return bytes;
}

TextCode fileWritingCode(const std::vector<std::string>& lines) {
    TextRule readBack;
    for (const auto& line : lines) {
        if (!fitsCp1252(line)) return TextCode::Utf8;
        readBack.see(encodeCp1252(line));
    }
    return readBack.code() == TextCode::Cp1252 ? TextCode::Cp1252 : TextCode::Utf8;
}

std::vector<std::string> encodeFileLines(const std::vector<std::string>& lines) {
    if (fileWritingCode(lines) == TextCode::Utf8) return lines;
    std::vector<std::string> bytes;
    bytes.reserve(lines.size());
    for (const auto& line : lines) bytes.push_back(encodeCp1252(line));
    return bytes;
}

void TextMix::see(std::string_view line, int number) {
    TextRule rule;
    rule.see(line);
    if (!rule.validUtf8()) {
        if (otherLine_ == 0) otherLine_ = number;
    } else if (rule.beyondAscii() && utf8Line_ == 0) {
        utf8Line_ = number;
    }
}

void decodeInPlace(std::string& text, TextCode code) { decodeTailInPlace(text, 0, code); }

void decodeTailInPlace(std::string& text, std::size_t from, TextCode code) {
    if (code == TextCode::Utf8 || firstBeyondAscii(text, from) == text.size()) return;
    const std::string decoded = decodeText(std::string_view(text).substr(from), code);
    text.resize(from);
    text += decoded;
}

std::string LineByLineText::text(std::string_view line) {
    const TextCode before = rule_.code();
    rule_.see(line);
    const TextCode now = rule_.code();
    if (before == TextCode::Utf8 && now == TextCode::Cp1252) readAgain_ = lines_;
    ++lines_;
    return decodeText(line, now);
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        // A character starts at every byte that is no continuation byte.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return text.substr(0, end);
}
