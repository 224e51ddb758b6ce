#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextCode.h"

namespace {

// Which lines of a file make it mix its codes: the first UTF-8 line beyond ASCII and the first
// line that is no UTF-8 at all, or none.
TEST(TextMix, FindsTheLinesThatDisagree) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool mixed;
        int utf8, other;
    } cases[] = {
        {"ASCII", {"abc", "def"}, false, 0, 0},
        {"UTF-8 throughout", {"caf\xC3\xA9", "plain", "\xD0\x94\xD0\xB0"}, false, 1, 0},
        {"Windows-1252 throughout", {"caf\xE9", "na\xEFve"}, false, 0, 1},
        {"UTF-8, then Windows-1252", {"plain", "caf\xC3\xA9", "x", "na\xEFve", "\xC3\xA9"}, true, 2, 4},
        {"Windows-1252 first", {"\xE9t\xE9", "\xC3\xBC"}, true, 2, 1},
        {"a sequence cut short is no UTF-8", {"\xC3", "\xC3\xA9"}, true, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextMix mix;
        TextRule rule;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            mix.see(c.lines[i], static_cast<int>(i + 1));
            rule.see(c.lines[i]);
        }
        EXPECT_EQ(mix.mixed(), c.mixed);
        EXPECT_EQ(mix.firstUtf8Line(), c.utf8);
        EXPECT_EQ(mix.firstOtherLine(), c.other);
        // A file that mixes is one the rule reads as Windows-1252 although some line is UTF-8.
        if (c.mixed) {
            EXPECT_EQ(rule.code(), TextCode::Cp1252);
        }
    }
}

}  // namespace
