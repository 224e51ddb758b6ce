/*
 * Checks the fixed table of answer lines: lines are appended from the front, and reading gives
 * kAnswerLines entries however few were set. Tests compare the whole table through all(), and
 * count() for how many were appended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/AnswerLines.h"

namespace {

std::vector<std::string> all(const AnswerLines& lines) {
    std::vector<std::string> out;
    for (std::string_view line : lines) out.emplace_back(line);
    return out;
}

TEST(AnswerLines, LinesSetInOrderReadBackEachAsItWasTheRestEmpty) {
    AnswerLines lines;
    EXPECT_EQ(all(lines), std::vector<std::string>(kAnswerLines));
    // Empty lines take a place too: the fourth text must land at index 3 and count() must give 4.
    for (const char* text : {"", "second, after an empty first", "", "fourth"}) lines.append(text);
    std::vector<std::string> expected(kAnswerLines);
    expected[1] = "second, after an empty first";
    expected[3] = "fourth";
    EXPECT_EQ(all(lines), expected);
    EXPECT_EQ(lines.count(), 4u);
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[99], "");  // past the table: empty, as a line not set
}

TEST(AnswerLines, AFifteenthLineIsNotKept) {
    AnswerLines lines;
    // The loop appends one line more than the table holds; the extra one is dropped without an
    // error.
    for (int k = 0; k <= kAnswerLines; ++k) lines.append("line " + std::to_string(k));
    EXPECT_EQ(lines.count(), static_cast<std::size_t>(kAnswerLines));
    EXPECT_EQ(lines[13], "line 13");
}

TEST(AnswerLines, ClearedLinesAreEmptyAndEqualToNew) {
    AnswerLines lines;
    lines.append("a");
    lines.append("b");
    AnswerLines same;
    same.append("a");
    same.append("b");
    EXPECT_EQ(lines, same);
    AnswerLines other;
    other.append("ab");  // the same bytes, another split: not the same answer
    EXPECT_FALSE(lines == other);
    lines.clear();
    EXPECT_EQ(lines, AnswerLines());
    // Appending starts again at index 0, and the old "b" must not reappear at index 1.
    lines.append("c");
    EXPECT_EQ(lines[0], "c");
    EXPECT_EQ(lines[1], "");
}

}  // namespace
