#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/Deck.h"

// The formats of other programs that the import reads.
enum class DeckFormat { Kvtml, AnkiPackage, AnkiText, MnemosyneCards, MnemosyneText, Table };

struct DeckOptions {
    std::optional<DeckFormat> format;      // nothing: by the file's name and first bytes
    int questionSide = 0;                  // KVTML: the identifier the question comes from, from 0
    bool extras = false;                   // KVTML: comments and pronunciations as further answer lines
    std::vector<std::string> fields;       // Anki: the question's and the answer's field names
    std::optional<std::string> separator;  // copied tables: what ends a field (and a row, after a newline)
};

// Reads the deck of a file of another program. A file it cannot read is a content error that
// names the file, where in it, and what is wrong; nothing is read half.
Deck readDeck(const std::string& path, const DeckOptions& options);

// The name of a format on the command line ("kvtml", "anki", "anki-text", "mnemosyne",
// "mnemosyne-text", "table"), and the format a name gives.
const char* deckFormatName(DeckFormat format);
std::optional<DeckFormat> deckFormatNamed(std::string_view name);
// The format by the file's name (.kvtml, .apkg, .colpkg, .cards) and its first bytes (XML with a
// <kvtml> root, the header of Anki's text export, a zip); nothing when neither tells.
std::optional<DeckFormat> deckFormatOf(const std::string& path);
