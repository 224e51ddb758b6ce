// Outside text in messages: control characters reach the terminal only as \x escapes.
#include <gtest/gtest.h>

#include <string>

#include "platform/ShownText.h"

namespace {

struct Case {
    const char* what;
    std::string text;
    std::string shown;
};

// The text with a NUL gives its length, 9, because a plain literal would end there. Literals are
// split after codes such as "\x9B" because a hex escape would swallow the digits that follow.
const Case kCases[] = {
    {"plain text stays", "Grammar/Unit 1.txt", "Grammar/Unit 1.txt"},
    {"a backslash stays", "a\\x1b", "a\\x1b"},
    {"escape and bell", "\x1b]0;owned\x07Grammar\x1b[2J", "\\x1b]0;owned\\x07Grammar\\x1b[2J"},
    {"tab, carriage return, line feed, NUL", std::string("a\tb\rc\nd\0e", 9), "a\\x09b\\x0dc\\x0ad\\x00e"},
    {"the last C0 code and DEL", "\x1f\x7f", "\\x1f\\x7f"},
    {"UTF-8 beyond ASCII stays", "caf\xC3\xA9 \xD0\x98 \xE2\x80\x93 \xF0\x9F\x98\x80",
     "caf\xC3\xA9 \xD0\x98 \xE2\x80\x93 \xF0\x9F\x98\x80"},
    {"C1 controls in UTF-8",
     "a\xC2\x9B"
     "1m\xC2\x80\xC2\x9F",
     "a\\x9b1m\\x80\\x9f"},
    {"the first character after C1 stays", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
    {"single bytes that a terminal could take for C1",
     "\x9B"
     "31m\x85",
     "\\x9b31m\\x85"},
    {"other bytes that are no UTF-8 stay", "caf\xE9 \xFF", "caf\xE9 \xFF"},
    {"a character cut short", "\xE2\x80", "\xE2\\x80"},
};

// A C1 control in UTF-8 is two bytes but one escape: C2 9B becomes \x9b. In the cut character E2
// 80, only the 80 falls in the C1 range.
TEST(ShownText, EscapesEveryControlCharacterAndNothingElse) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shownText(c.text), c.shown);
    }
}

// Here a line feed ends a line and stays, where shownText writes \x0a; a carriage return is
// escaped in both.
TEST(ShownText, AMessageOfLinesKeepsItsLineFeeds) {
    EXPECT_EQ(shownLines("modules.txt:2: error: \"\x1b[31mRed\"\nmodules.txt:3: \x07\n"),
              "modules.txt:2: error: \"\\x1b[31mRed\"\nmodules.txt:3: \\x07\n");
    EXPECT_EQ(shownLines("a\r\n"), "a\\x0d\n");
}

}  // namespace
