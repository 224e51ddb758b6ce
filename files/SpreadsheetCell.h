#pragma once
#include <string>
#include <string_view>

// A text cell of a table meant for spreadsheets (CSV or tab-separated). A spreadsheet takes a cell
// that begins with "=", "+", "-", "@", a tab or a CR as a formula and runs it; a "'" in front makes
// it plain text. The quoting of the table's format is applied to the result, as to any cell.

// The cell for the text: one "'" in front of a text that begins with one of those characters,
// and in front of one that begins with apostrophes followed by one, so that a text which itself
// begins with "'=" stays apart from a guarded "=" and every text comes back exact.
std::string spreadsheetCell(std::string_view text);

// The text again from such a cell: one "'" taken off a cell of one or more apostrophes followed by
// one of those characters; any other cell is the text as it is.
std::string textOfSpreadsheetCell(std::string_view cell);
