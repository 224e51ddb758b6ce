#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "import/Deck.h"
#include "import/DeckReaders.h"
#include "tools/content/Table.h"

class Disk;

// A file to import as the content window shows it before it takes the rows: every row's
// fields as text, a line break inside a field as "\n".
struct ImportSource {
    std::string source;
    // A table: all its rows. A deck: its first frames as laid out (module, unit, question, answer).
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> warnings;  // what the reader left out or changed
    bool table = false;                 // a question and answer table (its first row may be a header)
    // A deck of another program, as read, and what its layout tells (names changed, decks split).
    std::optional<Deck> deck;
    std::vector<std::string> notes;
    std::size_t frames = 0;  // a deck's, all of them
    std::size_t units = 0;
    std::size_t modules = 0;
};

// Whether the window imports the file as a table (.tsv, .tab, .csv: into the chosen unit) rather
// than as a deck of another program (laid out as modules and units).
bool importsAsTable(const std::string& path);

// The one place the window reads what it imports: a table by its name (.tsv, .tab, .csv) or the
// format given, with the import's own table reader; any other file as readDeckSource reads it
// with the readers' defaults.
ImportSource readImportSource(Disk& disk, const std::string& path, std::optional<TableFormat> format = std::nullopt);

// A deck of another program read by readDeck of import/ and laid out by layOutDeck, as the
// import command reads and lays it out; previewRows of its frames kept as rows. Refuses what
// either refuses.
ImportSource readDeckSource(const std::string& path, const DeckOptions& options,
                            const std::optional<std::string>& module = std::nullopt, std::size_t previewRows = 10);
