#pragma once
#include <string>
#include <vector>

// A deck as another program's file holds it, read into plain text, before it is laid out as
// modules and units of a content folder. Every reader of a foreign format fills one; the import
// command and the content window lay it out and write it the same way.
struct DeckFrame {
    std::vector<std::string> question;  // lines, UTF-8, none of them a line break
    std::vector<std::string> answer;
    std::string where;  // where the frame comes from in its file, for messages ("entry 12", "note 7")
};

// The frames of one deck of the file: a KVTML lesson, an Anki deck, the whole of a flat file.
struct DeckPart {
    // Its names from the top of the file's tree ({"Verbs", "Irregular"} for a deck "Verbs::Irregular",
    // a lesson in a lesson); empty for the frames that belong to no deck of the file.
    std::vector<std::string> path;
    std::vector<DeckFrame> frames;
};

struct Deck {
    std::string source;  // the file read, as messages name it
    std::string title;   // the file's own title, empty when it has none
    std::vector<DeckPart> parts;
    // What the reader left out or changed and the teacher should know ("3 inactive entries
    // skipped", "sound and images dropped from note type Basic"); the import prints each.
    std::vector<std::string> warnings;
};
