/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text, one byte to one code unit. Both
 * directions use the same table for 0x80 to 0x9F, and outside it a code equals its Unicode value.
 * Bytes therefore survive a round trip, but text holding characters without a code does not.
 */
#include "platform/qt/Cp1252.h"

#include <array>

namespace {
// Unicode of the codes 0x80 to 0x9F; 0 where Windows-1252 leaves the code undefined (those
// pass through as the C1 control of the same value).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

QString fromCp1252(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes) {
        auto code = static_cast<unsigned char>(byte);
        // Byte 0x80 takes entry 0, U+20AC.
        if (code >= 0x80 && code <= 0x9F) text.append(QChar(kHigh[code - 0x80]));
        else text.append(QChar(static_cast<char16_t>(code)));
    }
    return text;
}

std::string toCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.push_back(static_cast<char>(u));
            continue;
        }
        char out = '?';
        for (std::size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] == u) {
                out = static_cast<char>(0x80 + i);
                break;
            }
        bytes.push_back(out);
    }
    return bytes;
}
