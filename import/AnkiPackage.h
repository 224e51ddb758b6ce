#pragma once
#include <cstdint>
#include <string>

#include "import/Deck.h"
#include "import/DeckReaders.h"

// An Anki package (.apkg, .colpkg): a zip holding the collection as collection.anki2 (schema 11),
// collection.anki21 (schema 11, Anki 2.1) or collection.anki21b (zstd, the newer schema with
// tables of note types, fields and decks). The newest one present is read; the one-note
// collection that new exports carry for old versions of Anki is refused as the deck.
//
// Each note is a frame: its first field the question, its second the answer, or the fields that
// options.fields names. A note whose question holds a cloze ({{c1::...}}) is a cloze, whatever
// its note type: see AnkiFields.h. A note's deck is the deck of its first card (by the card's
// template, then its id; a card in a filtered deck counts in its home deck), so a note whose
// cards lie in several decks is one frame, never two. Decks become parts by their path, in the
// order of their names; notes in the order they were made.
struct AnkiLimits {
    std::uint64_t member = 500'000'000;      // the collection as the zip stores it, unpacked
    std::uint64_t collection = 500'000'000;  // the collection, unpacked from its zstd frame
};

Deck readAnkiPackage(const std::string& path, const DeckOptions& options);
Deck readAnkiPackage(const std::string& path, const DeckOptions& options, const AnkiLimits& limits);
