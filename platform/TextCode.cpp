#include "platform/TextCode.h"

#include <array>
#include <cstdint>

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

// The Windows-1252 code of a character, or -1 when it has none.
int cp1252Code(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

void TextRule::see(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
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

std::string encodeForWriting(std::string_view text) {
    if (!fitsCp1252(text)) return std::string(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        i += sequenceAt(text, i, code);
        bytes.push_back(static_cast<char>(cp1252Code(code)));
    }
    return bytes;
}
