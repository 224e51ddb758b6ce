#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Disk;

// Question and answer tables as spreadsheets write them: tab-separated text or CSV, with the
// quoting of RFC 4180 in both (a field in double quotes may hold the separator, line breaks and
// doubled quotes). Text inside is UTF-8; a line break inside a field is "\n". In both formats a
// cell a spreadsheet would run as a formula is written quoted after a "'", and read without it
// (files/SpreadsheetCell.h).
enum class TableFormat { Tsv, Csv };

// "tsv" or "csv"; nothing for any other word.
std::optional<TableFormat> tableFormatNamed(std::string_view name);
// By the file name's extension: .tsv and .tab are TSV, .csv is CSV (any letter case).
std::optional<TableFormat> tableFormatOfPath(std::string_view path);
char separatorOf(TableFormat format);

struct TableField {
    std::string text;
    int line = 0;  // the line of the file where the field begins
    bool quoted = false;
};
struct TableRow {
    std::vector<TableField> fields;
    int number = 0;  // the row as a spreadsheet counts it, from 1
    int line = 0;    // the line of the file where the row begins
};

// The rows of a table given as the lines of its file (without line ends, as the disk reads
// them). The bytes are read by the text rule; a byte-order mark is skipped. Rows that hold
// nothing (a blank line, separators only) are left out but counted. A quoted field without its
// closing quote, or a closing quote followed by anything but a separator or the row's end, is a
// content error naming the source, the line, the row and the column.
std::vector<TableRow> parseTable(const std::vector<std::string>& lines, TableFormat format, const std::string& source);
// The same, read from a file.
std::vector<TableRow> readTable(Disk& disk, const std::string& path, TableFormat format);

// A field's text as the lines of a unit file: split at its line breaks; none for an empty field.
std::vector<std::string> fieldLines(const std::string& text);

// The records of a table, one string each, ready to be written with a line end after each: every
// field quoted where it must be, the code chosen for the whole table (Windows-1252 when every
// character fits, otherwise UTF-8 after a byte-order mark, so that spreadsheets read it right).
std::vector<std::string> tableRecords(const std::vector<std::vector<std::string>>& rows, TableFormat format);
