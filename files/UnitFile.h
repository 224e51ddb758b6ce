#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/ContentPlace.h"
#include "files/FrameTable.h"
#include "platform/TextCode.h"

class ContentProblems;
class Disk;

// A unit of a module, by name.
struct UnitName {
    std::string module;
    std::string unit;
};

// A unit as the drill reads it.
struct UnitDeck {
    FrameTable frames;  // rows 0 to framecount - 1 loaded; the rows beyond keep their storage
    std::int16_t framecount = 0;
    bool shuffle = true;             // no "norand"
    bool removable = true;           // no "noskip"
    TextCode text = TextCode::Utf8;  // the verdict of the text rule on the whole file
    std::optional<double> aim;       // the leading number of line 1, once the loading pass read it
};

// An answer line beyond the 14th that the drill shows: the frame and the line, as text.
using LongAnswerLine = std::function<void(int, const std::string&)>;

// The unit file: folder/module/unit + unitext.
std::string unitFilePath(const ContentPlace& place, const UnitName& name);

// The counting pass into the deck: frames, the switches "norand" and "noskip", and the verdict of
// the text rule on the whole file. Every fault of the layout is told with the line where it
// lies; told to the drill program's problems, the first ends the pass. The frame count and the
// text code are set only when no error was told; true then.
bool countUnit(Disk& disk, const ContentPlace& content, const UnitName& name, UnitDeck& d, ContentProblems& problems);

// The loading pass into a deck counted before: the frame table as UTF-8 text by the counting
// pass's verdict, and the aim. The rows keep their storage from deck to deck. A file changed
// since the count throws a content error.
void loadUnit(Disk& disk, const ContentPlace& place, const UnitName& name, UnitDeck& d,
              const LongAnswerLine& onLongAnswer);

// The aim alone: the leading number of line 1, deciphered when the content is enciphered;
// nothing when the file is empty. A file that cannot be read throws, as the loading pass does.
std::optional<double> readUnitAim(Disk& disk, const ContentPlace& place, const UnitName& name);

// Both passes: the deck, or nothing when the counting pass told an error.
std::optional<UnitDeck> readUnitDeck(Disk& disk, const ContentPlace& place, const UnitName& name,
                                     ContentProblems& problems, FrameTable rows = FrameTable(kFrameRows));
