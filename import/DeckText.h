#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "import/Deck.h"

// The lines of a field of another program's file as a frame holds them: split at every line
// break (CR LF, CR, LF), each line without blanks at either end, empty lines left out.
std::vector<std::string> deckLines(std::string_view text);

// A count for a warning: "1 entry", "3 entries".
std::string counted(std::size_t n, const std::string& one, const std::string& many);

// The part of a deck with this path, made at the end when the deck has none yet.
DeckPart& partOf(Deck& deck, const std::vector<std::string>& path);
