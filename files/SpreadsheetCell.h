#pragma once
#include <string>
#include <string_view>

// A text cell of a table meant for spreadsheets (CSV or tab-separated). A spreadsheet takes a cell
// that begins with "=", "+", "-", "@", a tab or a CR as a formula and runs it; a "'" in front makes
// it plain text, and a spreadsheet takes the first "'" of any cell for that mark, not for text.

// Whether the text needs the mark: it begins with one of those characters or with "'" itself.
bool needsSpreadsheetMark(std::string_view text);

// The cell for the text: after one "'" when it needs the mark, so that the spreadsheet shows the
// text as it is and every text comes back exact. Writers quote a marked cell whether or not their
// format needs it there: a spreadsheet that guesses the separator can take a "'" that follows a
// quoted cell for one.
std::string spreadsheetCell(std::string_view text);

// The text again from such a cell: the first "'" taken off a cell that begins with "'" followed by
// one of those characters or by a second "'"; any other cell is the text as it is.
std::string textOfSpreadsheetCell(std::string_view cell);
