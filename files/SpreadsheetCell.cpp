/*
 * Puts the mark on a cell and takes it off again, both by the same test, so that the two
 * directions stay exact inverses.
 */
#include "files/SpreadsheetCell.h"

bool needsSpreadsheetMark(std::string_view text) {
    if (text.empty()) return false;
    const char c = text[0];
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r' || c == '\'';
}

std::string spreadsheetCell(std::string_view text) {
    if (needsSpreadsheetMark(text)) return "'" + std::string(text);
    return std::string(text);
}

std::string textOfSpreadsheetCell(std::string_view cell) {
    // "'=1" becomes "=1", while "'abc" keeps its quote.
    if (cell.size() > 1 && cell[0] == '\'' && needsSpreadsheetMark(cell.substr(1))) return std::string(cell.substr(1));
    return std::string(cell);
}
