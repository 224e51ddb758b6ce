#pragma once
#include <string>
#include <string_view>

// Text from outside (file names, names, lines of a file) as a message shows it on a terminal:
// every control character written as \x followed by two lower-case hex digits, so that no
// escape sequence or bell in a file reaches the terminal. Controls are the C0 codes (tab among
// them), DEL and the C1 codes U+0080-U+009F; a byte 0x80-0x9F that is no part of a UTF-8
// character is one too, as a terminal of single bytes would take it. Everything else, a
// backslash among it, stays as it is.
std::string shownText(std::string_view text);
// The same for a message of whole lines: the line feeds that end its lines stay.
std::string shownLines(std::string_view text);
