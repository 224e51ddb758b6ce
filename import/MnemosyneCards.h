#pragma once
#include <string>

#include "import/Deck.h"
#include "import/DeckReaders.h"

// Mnemosyne's .cards export: a zip holding cards.xml, the log entries that add its tags, facts
// and cards, and METADATA, whose card_set_name is the deck's title.
//
// Each fact is a frame, by its card type: front to back (types 1 and 2, the reverse card of
// type 2 is the same fact) from f to b; vocabulary and sentence (3, 6) from f to m_1, with the
// pronunciation p_1 and the notes n as further answer lines when options.extras is set; a cloze
// (5) hides every [text] or [text:hint] of its text at once, the texts the answer's lines. A card
// type cloned from one of these ("3::mine") is read as its original; of any other, the first
// field is the question and the next one the answer. A fact's deck is the first tag of its first
// card (tags named "A::B" nest); a fact with no tag but __UNTAGGED__ belongs to no deck.
Deck readMnemosyneCards(const std::string& path, const DeckOptions& options);
