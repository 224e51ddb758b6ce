#pragma once
#include <cstdint>

#include "drill/DrillState.h"

class Random;

// What stepping through the deck needs from the drill window at the end of the deck.
class DeckHooks {
public:
    virtual ~DeckHooks() = default;
    // The run's clock stands still while the removal list is read again: the time its boxes
    // stand counts for nothing.
    virtual void holdRunClock() = 0;
    virtual void resumeRunClock() = 0;
    // Reads removed and removedcount afresh from the unit's removal list.
    virtual void reloadRemoved() = 0;
};

// Builds the order of one pass through the deck: by falling random key, equal keys keeping their
// place (the order a bubble pass over the keys gives), or file order when the unit is "norand".
// Error practice orders its own frames alone, the same way.
void shuffleframes(DrillState& d, Random& random);
// How many positions a pass through the deck has: every frame, or error practice's own.
int passLength(const DrillState& d);

// Moves pos to the next frame that is not removed, making a fresh order and reading the removal
// list again each time the deck is used up. Returns the frame index to show, or -1 when a whole
// fresh order holds no frame left to show (only a removal list changed behind the run's back).
int nextframe(DrillState& d, Random& random, DeckHooks& hooks);

// Previous: two positions back (to -1 at most), so that nextframe shows the frame one back in the
// order, or the same frame at position 0.
void stepback(DrillState& d);
int previousframe(DrillState& d, Random& random, DeckHooks& hooks);

// The end of a run: rows 0..framecount emptied and removed(0..framecount) set to 0.
void clearrun(DrillState& d);
