#pragma once
#include <optional>
#include <string>
#include <vector>

#include "import/Deck.h"
#include "tools/content/ContentDraft.h"

// A deck of another program put into a draft as the import command writes it into a folder:
// laid out by layOutDeck (modules and units named after the deck, split where the limits ask,
// safe names). A module of the draft of the same name takes the new units after its own; a new
// module goes after the draft's. Saved, the draft writes what the import command would.
struct DraftDeck {
    ContentDraft draft;
    std::vector<std::string> notes;  // the layout's: names changed, decks split, answers joined
    int units = 0;
    int frames = 0;
    int firstModule = -1;  // where the first new unit is, for the window to show it
    int firstUnit = -1;
};

// Refuses, as content errors, what layOutDeck refuses, a unit that the draft has already (or one
// that differs from it only in letter case or blanks), and a module that differs from one of the
// draft's only so: the teacher renames or removes it first.
DraftDeck addDeckToDraft(ContentDraft draft, const Deck& deck, const std::optional<std::string>& module = std::nullopt);
