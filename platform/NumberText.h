#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

// Reading numbers out of text, with "." as the decimal sign whatever the locale.

// The number at the start of text: leading blanks skipped, optional sign, digits with "."
// and an optional exponent; reading stops at the first character that cannot belong to the
// number. 0 when there is none. Sets consumed to the characters used (0 when there is none).
// Throws ProgramError 6 (overflow) for a number beyond the range of a double.
double leadingNumber(std::string_view text, std::size_t* consumed = nullptr);

// The whole text as a number (no blanks), or nothing when it is not one.
std::optional<double> parseWholeNumber(std::string_view text);
