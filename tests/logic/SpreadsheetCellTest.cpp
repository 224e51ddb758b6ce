// Cells of tables meant for spreadsheets: a text a spreadsheet would run as a formula, or whose
// first "'" it would take for its mark of text, is written after a "'", and every text comes back
// exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/SpreadsheetCell.h"

namespace {

TEST(SpreadsheetCell, AFormulaBecomesTextAndComesBack) {
    struct Case {
        std::string text;
        std::string cell;
    } cases[] = {
        {"=HYPERLINK(\"http://evil.example/\",\"Ann\")", "'=HYPERLINK(\"http://evil.example/\",\"Ann\")"},
        {"=1+1", "'=1+1"},
        {"+33 1 23 45 67", "'+33 1 23 45 67"},
        {"-ing forms", "'-ing forms"},
        {"-5", "'-5"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\tindented", "'\tindented"},
        {"\rcarriage return", "'\rcarriage return"},
        {"=", "'="},
        // A first apostrophe is the spreadsheet's mark, not text: one more keeps it text.
        {"'=1+1", "''=1+1"},
        {"''-x", "'''-x"},
        {"'tis", "''tis"},
        {"'", "''"},
        {"''", "'''"},
        // Only the first character counts; the rest is text as it is.
        {"it's =1", "it's =1"},
        {"Ann", "Ann"},
        {"", ""},
        {" =1+1", " =1+1"},
        {"a=b", "a=b"},
        {"\nline", "\nline"},
        {"5-3", "5-3"},
        {"caf\xC3\xA9 =", "caf\xC3\xA9 ="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(spreadsheetCell(c.text), c.cell);
        EXPECT_EQ(textOfSpreadsheetCell(c.cell), c.text);
    }
}

TEST(SpreadsheetCell, CellsWrittenByHandLoseOnlyTheMark) {
    // What a teacher or a spreadsheet wrote: one "'" comes off before a formula character or a
    // second "'" only.
    EXPECT_EQ(textOfSpreadsheetCell("'=x"), "=x");
    EXPECT_EQ(textOfSpreadsheetCell("''=x"), "'=x");
    EXPECT_EQ(textOfSpreadsheetCell("''x"), "'x");
    EXPECT_EQ(textOfSpreadsheetCell("'@x"), "@x");
    EXPECT_EQ(textOfSpreadsheetCell("'\t"), "\t");
    EXPECT_EQ(textOfSpreadsheetCell("'tis"), "'tis");
    EXPECT_EQ(textOfSpreadsheetCell("'"), "'");
    EXPECT_EQ(textOfSpreadsheetCell("=x"), "=x");
}

// Every text of up to five characters drawn from the formula characters, the apostrophe and two
// others: the cell begins neither a formula nor with a mark of its own, and reading it gives the
// text back.
TEST(SpreadsheetCell, EveryShortTextComesBackExact) {
    const std::string alphabet = "'=+-@\t\ra\n";
    std::vector<std::string> texts{""};
    for (std::size_t length = 1, from = 0; length <= 5; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
        from = to;
    }
    ASSERT_EQ(texts.size(), 66430u);  // 1 + 9 + 9^2 + ... + 9^5
    for (const std::string& text : texts) {
        const std::string cell = spreadsheetCell(text);
        ASSERT_EQ(textOfSpreadsheetCell(cell), text);
        ASSERT_EQ(needsSpreadsheetMark(text), cell != text);
        ASSERT_TRUE(cell.empty() || std::string("=+-@\t\r").find(cell[0]) == std::string::npos) << cell;
        // A cell that is not the text itself differs by its one "'" in front, and a text that
        // begins with "'" always gets it.
        if (cell != text || (!text.empty() && text[0] == '\'')) {
            ASSERT_EQ(cell, "'" + text);
        }
    }
}

}  // namespace
