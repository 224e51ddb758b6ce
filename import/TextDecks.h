#pragma once
#include <string>
#include <string_view>

#include "import/DeckReaders.h"

// Decks of text that flashcard programs export and web sites copy out.

// Anki's "Notes in Plain Text": header lines #separator:, #html:, #columns:, #deck column:,
// #notetype column:, #tags column:, #guid column:, #deck: and #notetype:, then one note a record.
// The question is the first field that is no deck, note type, tags or guid column, the answer the
// next (options.fields names them where #columns: names the columns); a deck column makes
// parts of its decks, "::" nesting them.
Deck readAnkiTextBytes(std::string_view bytes, const std::string& source, const DeckOptions& options);
Deck readAnkiText(const std::string& path, const DeckOptions& options);
// Whether the first bytes of a file are the header of Anki's text export.
bool looksLikeAnkiText(std::string_view firstBytes);

// Mnemosyne's tab-separated text: question, answer, or foreign word, pronunciation and meaning;
// its line breaks as <br>, its fields HTML.
Deck readMnemosyneTextBytes(std::string_view bytes, const std::string& source, const DeckOptions& options);
Deck readMnemosyneText(const std::string& path, const DeckOptions& options);

// A table copied out of a web flashcard site: each line the question, the separator
// (options.separator, a tab by default) and the answer; a line without the separator goes on
// with the answer before it, as a definition of several lines comes out of such a copy.
Deck readCopiedTableBytes(std::string_view bytes, const std::string& source, const DeckOptions& options);
Deck readCopiedTable(const std::string& path, const DeckOptions& options);
// The separator a teacher names: "tab", "\t", "comma", "semicolon" or the characters themselves.
std::string separatorNamed(const std::string& name);
