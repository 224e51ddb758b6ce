/*
 * Copies text for a terminal, turning control characters into visible \x codes. One loop walks the
 * bytes: ASCII is judged by value, and anything higher is first measured by utf8Length, so that
 * bytes inside a valid character are not mistaken for controls. Both public functions run this
 * loop and differ only in whether line feeds stay.
 */
#include "platform/ShownText.h"

namespace {

// Writes two digits, so code must be below 0x100: 0x1B becomes \x1b.
void escape(std::string& out, unsigned code) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[(code >> 4) & 0xF];
    out += digits[code & 0xF];
}

// The length of the UTF-8 character at the start of bytes, or 0 when none starts there.
std::size_t utf8Length(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    // The range of the second byte. It is narrower after E0 and F0 (overlong forms), ED
    // (surrogates) and F4 (beyond U+10FFFF).
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Checked before the later bytes are read; a character cut off by the end counts as none.
    if (bytes.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

std::string shown(std::string_view text, bool keepLineFeeds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && !(keepLineFeeds && byte == '\n')) || byte == 0x7F) escape(out, byte);
            else out += text[i];
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(text.substr(i));
        if (length == 0) {
            // A byte of another code: only those a terminal could take for a C1 control change.
            if (byte <= 0x9F) escape(out, byte);
            else out += text[i];
            // Only one byte is passed, so a valid character right after a stray byte is still
            // recognised.
            ++i;
            continue;
        }
        const unsigned second = static_cast<unsigned char>(text[i + 1]);
        // After the lead C2 the second byte equals the code point: C2 85 is U+0085 and becomes
        // \x85.
        if (byte == 0xC2 && second <= 0x9F) escape(out, second);  // U+0080-U+009F
        else out.append(text, i, length);
        i += length;
    }
    return out;
}

}  // namespace

std::string shownText(std::string_view text) { return shown(text, false); }

std::string shownLines(std::string_view text) { return shown(text, true); }
