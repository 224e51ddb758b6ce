#include "files/FrameLog.h"

#include <array>
#include <charconv>

#include "platform/TextCode.h"

namespace {

constexpr std::size_t kFields = 10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool digitsAt(std::string_view s, std::initializer_list<std::size_t> at) {
    for (std::size_t i : at)
        if (!isDigit(s[i])) return false;
    return true;
}

int twoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// YYYY-MM-DD with a month and a day that a calendar has.
bool isDate(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !digitsAt(s, {0, 1, 2, 3, 5, 6, 8, 9})) return false;
    const int year = twoDigits(s, 0) * 100 + twoDigits(s, 2), month = twoDigits(s, 5), day = twoDigits(s, 8);
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && !leap ? 28 : kDays[static_cast<std::size_t>(month - 1)]);
}

bool isTime(std::string_view s) {
    return s.size() == 8 && s[2] == ':' && s[5] == ':' && digitsAt(s, {0, 1, 3, 4, 6, 7}) && twoDigits(s, 0) < 24 &&
           twoDigits(s, 3) < 60 && twoDigits(s, 6) < 60;
}

// Digits only, no sign, no blank: what the writer puts there.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view s, int base = 10) {
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!(isDigit(c) || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))))) return std::nullopt;
    Number n{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n, base);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

}  // namespace

std::optional<FrameLine> parseFrameLogLine(std::string_view line) {
    std::array<std::string_view, kFields> field;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        if (count == kFields) return std::nullopt;  // more fields than a frame line has
        field[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count != kFields) return std::nullopt;
    const auto& [date, time, module, unit, kind, frame, fingerprint, mark, answerMs, markMs] = field;
    if (!isDate(date) || !isTime(time) || module.empty() || unit.empty()) return std::nullopt;
    if (kind.size() != 1 || (kind[0] != 'T' && kind[0] != 'P')) return std::nullopt;
    if (mark.size() != 1 || (mark[0] != 'R' && mark[0] != 'W' && mark[0] != 'X')) return std::nullopt;
    const auto number = wholeNumber<int>(frame);
    const auto print = fingerprint.size() == 8 ? wholeNumber<std::uint32_t>(fingerprint, 16) : std::nullopt;
    const auto answer = wholeNumber<long long>(answerMs), marked = wholeNumber<long long>(markMs);
    if (!number || *number < 1 || !print || !answer || !marked) return std::nullopt;
    FrameLine parsed;
    parsed.date = date;
    parsed.time = time;
    // The names are the only fields beyond ASCII: the line's bytes are read by the rule on the
    // line alone, as a record line is.
    const TextCode code = textCodeOf(line);
    parsed.module = decodeText(module, code);
    parsed.unit = decodeText(unit, code);
    parsed.kind = static_cast<RunKind>(kind[0]);
    parsed.frame = *number;
    parsed.fingerprint = *print;
    parsed.mark = static_cast<FrameMark>(mark[0]);
    parsed.answerMs = *answer;
    parsed.markMs = *marked;
    return parsed;
}
