#include "files/SpreadsheetCell.h"

namespace {

bool startsFormula(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

// Whether the text, past its leading apostrophes (at least `apostrophes` of them), begins a formula.
bool formulaAfterApostrophes(std::string_view text, std::size_t apostrophes) {
    const std::size_t first = text.find_first_not_of('\'');
    return first != std::string_view::npos && first >= apostrophes && startsFormula(text[first]);
}

}  // namespace

std::string spreadsheetCell(std::string_view text) {
    if (formulaAfterApostrophes(text, 0)) return "'" + std::string(text);
    return std::string(text);
}

std::string textOfSpreadsheetCell(std::string_view cell) {
    if (formulaAfterApostrophes(cell, 1)) return std::string(cell.substr(1));
    return std::string(cell);
}
