#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/content/Table.h"

class Disk;

// A file to import as the content window shows it before it takes the rows: every row's
// fields as text, a line break inside a field as "\n".
struct ImportSource {
    std::string source;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> warnings;  // what the reader left out or changed
    bool table = false;                 // a question and answer table (its first row may be a header)
};

// The one place the window reads what it imports: a table by its name (.tsv, .tab, .csv) or the
// format given, with the import's own table reader; any other file by readDeck of import/, each
// of its frames a row (question, answer, the deck it belongs to).
ImportSource readImportSource(Disk& disk, const std::string& path, std::optional<TableFormat> format = std::nullopt);
