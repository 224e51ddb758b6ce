// Question and answer tables in TSV and CSV: what a spreadsheet writes reads as its rows and
// fields, the faults are named by line, row and column, and what is written reads back the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/TempFolder.h"
#include "tools/content/Table.h"

namespace {

using Fields = std::vector<std::string>;
using Rows = std::vector<Fields>;

// Keeps just the text of the fields and drops line, number and quoted, so that a whole table can
// be compared with literal rows in one EXPECT_EQ.
Rows textOf(const std::vector<TableRow>& rows) {
    Rows out;
    for (const auto& row : rows) {
        Fields fields;
        for (const auto& f : row.fields) fields.push_back(f.text);
        out.push_back(fields);
    }
    return out;
}

// Reading goes through a real file in a temporary folder, since readTable takes a disk and a path.
// The file has the one name "table", so a test that loops over cases writes over it, and as the
// name has no extension the format must come from the argument.
class Tables : public ::testing::Test {
protected:
    std::vector<TableRow> read(const std::string& bytes, TableFormat format) {
        writeFile(dir / "table", bytes);
        return readTable(disk, dir / "table", format);
    }
    // The records written as a file: a line end after each, as the content tool writes them.
    std::vector<TableRow> readBack(const std::vector<std::string>& records, TableFormat format) {
        // Joining the records must give a valid file, which is why tableRecords puts a byte-order
        // mark inside the first record and not in a record of its own: here it lands at the very
        // start of the bytes.
        std::string bytes;
        for (const auto& r : records) bytes += r + "\r\n";
        return read(bytes, format);
    }
    TempFolder dir;
    PosixDisk disk;
};

// A quote opens a quoted field only as the field's first character, so 5" nails stays as it is,
// while "Say ""hi"", then go" loses its outer quotes and halves the doubled ones. A separator
// inside quotes is text. Line ends may be CR LF, LF or a lone CR, and the last row may lack one; a
// CR LF inside quotes comes out as a plain LF.
TEST_F(Tables, ReadAsSpreadsheetsWriteThem) {
    struct Case {
        const char* what;
        TableFormat format;
        std::string bytes;
        // Expected text is UTF-8 whatever the encoding of the file: byte E9 in Windows-1252 and C3
        // A9 in UTF-8 both become é, and a byte-order mark is no part of the first field. A row
        // whose fields are all empty and unquoted, such as a lone tab, is missing here, but one
        // quoted empty field is enough to keep a row.
        Rows rows;
    } cases[] = {
        {"TSV with CR LF",
         TableFormat::Tsv,
         "What is 7 x 8?\t56\r\nCapital of France\tParis\r\n",
         {{"What is 7 x 8?", "56"}, {"Capital of France", "Paris"}}},
        {"TSV with LF, last row without its end", TableFormat::Tsv, "a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"lone CR rows", TableFormat::Csv, "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        {"CSV quotes and doubled quotes",
         TableFormat::Csv,
         "\"Say \"\"hi\"\", then go\",\"yes, really\"\r\n",
         {{"Say \"hi\", then go", "yes, really"}}},
        {"a tab inside quotes", TableFormat::Tsv, "\"left\tright\"\tx\r\n", {{"left\tright", "x"}}},
        {"a comma is text in TSV, a tab in CSV", TableFormat::Tsv, "1,5\t2\r\n", {{"1,5", "2"}}},
        {"a tab is text in CSV", TableFormat::Csv, "a\tb,c\r\n", {{"a\tb", "c"}}},
        {"line breaks inside quotes, CR LF and LF",
         TableFormat::Csv,
         "\"one\r\ntwo\nthree\",\"x\r\n\r\ny\"\r\n",
         {{"one\ntwo\nthree", "x\n\ny"}}},
        {"a quote inside an unquoted field is text", TableFormat::Csv, "5\" nails,x\"y\r\n", {{"5\" nails", "x\"y"}}},
        {"empty fields", TableFormat::Tsv, "q\t\r\n\ta\r\nq\ta\t\r\n", {{"q", ""}, {"", "a"}, {"q", "a", ""}}},
        {"blank rows are left out, quoted empty fields are not",
         TableFormat::Tsv,
         "\r\n\t\r\na\tb\r\n\"\"\t\r\n\r\n",
         {{"a", "b"}, {"", ""}}},
        {"UTF-8 with a byte-order mark",
         TableFormat::Tsv,
         "\xEF\xBB\xBFStra\xC3\x9F"
         "e\t\xD0\x94\xD0\xB0\r\n",
         {{"Straße", "Да"}}},
        {"UTF-8 without one", TableFormat::Csv, "caf\xC3\xA9,na\xC3\xAFve\n", {{"café", "naïve"}}},
        {"Windows-1252", TableFormat::Csv, "caf\xE9,\x93quoted\x94 \x80 5\r\n", {{"café", "“quoted” € 5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(read(c.bytes, c.format)), c.rows);
    }
}

TEST_F(Tables, RowsAreCountedAsSpreadsheetRowsAndLinesAsFileLines) {
    auto rows = read("Question\tAnswer\r\n\"two\r\nlines\"\t\"a\r\nb\r\nc\"\r\n\r\nlast\tz\r\n", TableFormat::Tsv);
    // ASSERT, not EXPECT: with fewer rows the indexing below would run past the end of the vector.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(rows[1].fields[1].line, 3);
    EXPECT_TRUE(rows[1].fields[1].quoted);
    EXPECT_EQ(rows[2].number, 4);  // the blank row 3 counts
    EXPECT_EQ(rows[2].line, 7);
}

TEST_F(Tables, FaultsNameTheLineRowAndColumn) {
    struct Case {
        const char* what;
        TableFormat format;
        std::string bytes;
        int line;
        std::string description;
    } cases[] = {
        {"no closing quote", TableFormat::Csv, "a,b\r\nc,\"open\r\nstill open\r\n", 2,
         "row 2, column 2: the quoted field that begins here has no closing quote."},
        {"text after the closing quote", TableFormat::Tsv, "a\tb\r\n\"x\r\ny\"z\tw\r\n", 3,
         "row 2, column 1: the closing quote of the field is followed by \"z\"; a quote inside a quoted field is "
         "written twice (\"\")."},
        {"the other format's separator after a quote", TableFormat::Csv, "\"x\"\tb\r\n", 1,
         "row 1, column 1: the closing quote of the field is followed by a tab; a quote inside a quoted field is "
         "written twice (\"\")."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            read(c.bytes, c.format);
            // Reached when no exception came. ADD_FAILURE lets the loop go on to the next case,
            // where FAIL would leave the test.
            ADD_FAILURE() << "read";
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
            EXPECT_EQ(e.file(), dir / "table");
            EXPECT_EQ(e.line(), c.line);
            // The description holds row and column alone; file and line have accessors of their
            // own, so they are checked apart from the text.
            EXPECT_EQ(e.description(), c.description);
        }
    }
}

// A field needs quotes when it holds the format's own separator, a quote or a line break: "a,b" is
// bare in TSV and quoted in CSV, the tab the other way round. In a row of empty fields the first
// is written as "", or the reader would take the row for a blank one and leave it out.
TEST_F(Tables, WrittenFieldsAreQuotedWhereTheyMustBe) {
    const Rows rows{{"plain", "a,b"}, {"tab\there", "say \"x\""}, {"two\nlines", ""}, {"", ""}};
    EXPECT_EQ(tableRecords(rows, TableFormat::Tsv),
              (Fields{"plain\ta,b", "\"tab\there\"\t\"say \"\"x\"\"\"", "\"two\nlines\"\t", "\"\"\t"}));
    EXPECT_EQ(tableRecords(rows, TableFormat::Csv),
              (Fields{"plain,\"a,b\"", "tab\there,\"say \"\"x\"\"\"", "\"two\nlines\",", "\"\","}));
}

// One character outside Windows-1252 turns the whole record to UTF-8: beside "Да" even "café",
// which would fit, is written in two-byte form after the mark.
TEST_F(Tables, WrittenInWindows1252WhenItFitsOtherwiseUtf8WithAMark) {
    EXPECT_EQ(tableRecords({{"café", "€"}}, TableFormat::Tsv), Fields{"caf\xE9\t\x80"});
    EXPECT_EQ(tableRecords({{"café", "Да"}}, TableFormat::Tsv), Fields{"\xEF\xBB\xBF"
                                                                       "café\tДа"});
    // These Windows-1252 bytes would read as the UTF-8 of "é".
    EXPECT_EQ(tableRecords({{"Ã©", "x"}}, TableFormat::Csv), Fields{"\xEF\xBB\xBFÃ©,x"});
    // Nor may Windows-1252 bytes begin like a byte-order mark.
    auto records = tableRecords({{"ï»¿x", "\u00A0ÿ"}}, TableFormat::Tsv);
    // In Windows-1252 the first field is the bytes EF BB BF 78. It needs no quotes for its
    // content, but with them the file begins with 22, so the reader doesn't drop three characters
    // as a mark.
    EXPECT_EQ(records, Fields{"\"\xEF\xBB\xBFx\"\t\xA0\xFF"});
}

// The fields are those easiest to lose: lone quotes, tabs and line breaks, outer blanks and a row
// with nothing in it. All of them fit Windows-1252.
TEST_F(Tables, WhatIsWrittenReadsBackFieldForField) {
    const Rows rows{
        {"Question", "Answer"},
        {"tab\tin it", "comma, in it"},
        {"\"quoted\" and \"\"doubled\"\"", "\""},
        {"line 1\nline 2\n\nline 4", "\n"},
        {"", "only an answer"},
        {"", ""},
        {"accents: é, ß, ü", "€ and “quotes”"},
        {" blanks kept ", "\t"},
    };
    Rows cyrillic = rows;
    // Neither of these fits Windows-1252, so the same rows are now written a second time in UTF-8.
    cyrillic.push_back({"Уроки", "李明"});
    for (TableFormat format : {TableFormat::Tsv, TableFormat::Csv})
        for (const Rows& table : {rows, cyrillic}) {
            SCOPED_TRACE(format == TableFormat::Tsv ? "TSV" : "CSV");
            EXPECT_EQ(textOf(readBack(tableRecords(table, format), format)), table);
        }
}

// A spreadsheet runs a cell that begins with = + - @, a tab or a CR as a formula (a learner's
// name or a question can be =HYPERLINK(...)), and takes a first "'" for its mark of text: in both
// formats such a cell is written after a "'" and in quotes (a spreadsheet that guesses the
// separator is not misled by a "'" after a quoted cell), and read without it.
TEST_F(Tables, CellsASpreadsheetWouldRunAreWrittenAsText) {
    // A field that already begins with "'" gets a second one: reading takes one off, so '=not a
    // guard is written ''=not a guard and comes back whole. In 5-3 the minus is not the first
    // character, so the field stays bare.
    const Rows rows{
        {"=HYPERLINK(\"http://evil.example/\",\"Ann\")", "+1"},
        {"-ing", "@SUM(A1)"},
        {"\tindented", "'=not a guard"},
        {"=two\nlines", "'plain"},
        {"=a,b", "5-3"},
    };
    EXPECT_EQ(tableRecords(rows, TableFormat::Csv),
              (Fields{"\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"Ann\"\")\",\"'+1\"", "\"'-ing\",\"'@SUM(A1)\"",
                      "\"'\tindented\",\"''=not a guard\"", "\"'=two\nlines\",\"''plain\"", "\"'=a,b\",5-3"}));
    EXPECT_EQ(tableRecords(rows, TableFormat::Tsv),
              (Fields{"\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"Ann\"\")\"\t\"'+1\"", "\"'-ing\"\t\"'@SUM(A1)\"",
                      "\"'\tindented\"\t\"''=not a guard\"", "\"'=two\nlines\"\t\"''plain\"", "\"'=a,b\"\t5-3"}));
    // The guard must not show after a round trip, or text would gain an apostrophe at every export
    // and import.
    for (TableFormat format : {TableFormat::Tsv, TableFormat::Csv}) {
        SCOPED_TRACE(format == TableFormat::Tsv ? "TSV" : "CSV");
        EXPECT_EQ(textOf(readBack(tableRecords(rows, format), format)), rows);
    }
}

// At most one apostrophe goes: ''=x becomes '=x, since a second apostrophe counts as a character
// to guard. In 'tis a letter follows, so the apostrophe stays. The guard is taken off with or
// without quotes round the cell.
TEST_F(Tables, OneApostropheBeforeAFormulaCharacterIsTakenOffOnReading) {
    // As a spreadsheet saves text typed with "'" before it, or as the export wrote it; an
    // apostrophe before anything else, or alone, is text.
    EXPECT_EQ(textOf(read("'=1+1,'-5\r\n\"''=x\",'tis\r\n'\t,\"'@a\"\r\n", TableFormat::Csv)),
              (Rows{{"=1+1", "-5"}, {"'=x", "'tis"}, {"\t", "@a"}}));
    EXPECT_EQ(textOf(read("'+1\t'\r\n", TableFormat::Tsv)), (Rows{{"+1", "'"}}));
}

// Format names must match in case, extensions need not. The extension is that of the last path
// component, so dir.csv/cards.tab is TSV, and a file called just "csv" has none.
TEST(TableFormats, ByNameAndByExtension) {
    EXPECT_EQ(tableFormatNamed("tsv"), TableFormat::Tsv);
    EXPECT_EQ(tableFormatNamed("csv"), TableFormat::Csv);
    EXPECT_EQ(tableFormatNamed("CSV"), std::nullopt);
    EXPECT_EQ(tableFormatOfPath("cards.TSV"), TableFormat::Tsv);
    EXPECT_EQ(tableFormatOfPath("dir.csv/cards.tab"), TableFormat::Tsv);
    EXPECT_EQ(tableFormatOfPath("Cards.Csv"), TableFormat::Csv);
    EXPECT_EQ(tableFormatOfPath("cards.txt"), std::nullopt);
    EXPECT_EQ(tableFormatOfPath("csv"), std::nullopt);
}

}  // namespace
