/*
 * Reads decimal numbers out of text without regard to the locale. numberLength measures how far a
 * number reaches, and convert turns exactly that span into a double. leadingNumber skips blanks
 * first and ignores what follows the number, while parseWholeNumber accepts only a span that
 * covers the whole text.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/ProgramError.h"

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at text[start], or 0 when none begins there.
std::size_t numberLength(std::string_view text, std::size_t start) {
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent belongs to the number only if a digit follows, so "2e+" has length 1 and
        // "2e+3" length 4.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return i - start;
}

double convert(std::string_view number) {
    std::string_view body = number;
    bool negative = false;
    // std::from_chars takes no plus sign, so the sign is cut off here and applied at the end.
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Tiny values underflow to zero; huge ones do not fit.
        std::size_t e = body.find_first_of("eE");
        if (e != std::string_view::npos && body.size() > e + 1 && body[e + 1] == '-') return 0.0;
        throw ProgramError::of(errnum::Overflow);
    }
    return negative ? -value : value;
}
}  // namespace

double leadingNumber(std::string_view text, std::size_t* consumed) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::size_t length = numberLength(text, start);
    // Skipped blanks count as consumed, so " 12x" gives 3, but blanks with no number after them
    // give 0.
    if (consumed) *consumed = length ? start + length : 0;
    if (length == 0) return 0.0;
    return convert(text.substr(start, length));
}

std::optional<double> parseWholeNumber(std::string_view text) {
    std::size_t length = numberLength(text, 0);
    // Blanks are not skipped here, so " 12" gives no number.
    if (length == 0 || length != text.size()) return std::nullopt;
    return convert(text);
}
