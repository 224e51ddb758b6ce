#pragma once
#include <optional>
#include <string>
#include <vector>

#include "import/Deck.h"
#include "import/DeckReaders.h"

class Disk;

// A deck of another program laid out as modules and units of a content folder: one module named
// after the deck's title (or its file), one unit a part of it. What does not fit the limits is
// split openly: more than 1500 frames into numbered units, more than 24 units into numbered
// modules; more than 14 answer lines are joined into the 14th. Names become names the drill
// program accepts. Every such change is told in the notes.
struct DeckUnit {
    std::string name;
    std::vector<DeckFrame> frames;
};
struct DeckModule {
    std::string name;
    std::vector<DeckUnit> units;
};
struct DeckLayout {
    std::vector<DeckModule> modules;
    std::vector<std::string> notes;  // names changed, decks split, answers joined
};

// The layout of a read deck; module names the module instead of the deck's title. A deck with no
// frame, and a line the unit file cannot hold (a marker word), are content errors naming the file
// and the frame.
DeckLayout layOutDeck(const Deck& deck, const std::optional<std::string>& module);

// A name the drill program accepts for a module or a unit, made of a name from another program:
// separators become "-", line breaks and controls blanks, outer blanks go, a name it cannot hold
// gets a word after it, and a name too long for a file name is shortened at a character's end.
std::string safeDeckName(const std::string& name, bool module, std::size_t room);

struct DeckImportRequest {
    std::string file;
    DeckOptions options;
    std::string content;                // the content folder
    std::optional<std::string> module;  // the module's name, instead of the deck's title
    std::optional<std::string> aim;
    bool norand = false;
    bool noskip = false;
    bool replace = false;
};

struct DeckUnitWritten {
    std::string module;
    std::string unit;
    std::string unitFile;
    int frames = 0;
    bool added = false;  // to its module's unit list
};
struct DeckImportResult {
    std::vector<DeckUnitWritten> units;
    std::vector<std::string> addedModules;  // to modules.txt
    bool encrypted = false;
    std::vector<std::string> warnings;  // the reader's
    std::vector<std::string> notes;     // the layout's
};

// Reads the file with the reader of its format and writes its modules and units into the content
// folder, all whole or not at all. Refuses, as content errors, what the reader refuses, a unit
// that exists unless replace is set, and lists that would name more than 24 modules or units.
DeckImportResult importDeck(Disk& disk, const std::string& key, const DeckImportRequest& request);
// The same with a deck read already (the content window reads it first to show it).
DeckImportResult importReadDeck(Disk& disk, const std::string& key, const DeckImportRequest& request, const Deck& deck);
