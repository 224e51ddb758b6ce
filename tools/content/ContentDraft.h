#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/FileLines.h"
#include "platform/TextCode.h"
#include "tools/content/UnitText.h"

class Disk;

// A content folder being edited: its modules and units in list order, each unit's text. A draft
// is a value: an edit makes a new one, and the units it did not touch are shared with the old,
// so that every state can be kept for undo at little cost.
struct UnitDraft {
    int id = 0;  // names the unit's file as opened (DraftOrigins), across renames
    std::string name;
    UnitText text;
    // Its file is there but could not be read (a line too long to decipher, an unsafe name):
    // the window keeps it from edits, so that Save never writes over what it could not show.
    bool unreadable = false;
};
using UnitPtr = std::shared_ptr<const UnitDraft>;

struct ModuleDraft {
    int id = 0;
    std::string name;
    std::vector<UnitPtr> units;
};

struct ContentDraft {
    std::string folder;  // without a separator at its end
    bool encrypted = false;
    std::vector<ModuleDraft> modules;
    int nextId = 1;  // for new modules and units
};

// A file as it was read or last written: the lines as the disk holds them (enciphered when the
// content is), the text code of its text and whether it began with a byte-order mark.
struct StoredFile {
    std::string path;
    bool exists = true;  // false: nothing was there, or nothing could be read
    std::vector<std::string> lines;
    std::vector<std::string> text;  // the lines as text, deciphered
    TextCode code = TextCode::Cp1252;
    bool byteOrderMark = false;
    LineEnd lineEnd = LineEnd::CrLf;  // LF when every line of it ended in LF alone; a changed file keeps it
};

// What the disk held when the folder was opened or last saved, by the drafts' ids: what Save
// compares with, so that only what changed is written and every file keeps its code.
struct DraftOrigins {
    std::optional<StoredFile> moduleList;
    std::map<int, StoredFile> unitLists;       // by module id
    std::map<int, StoredFile> units;           // by unit id
    std::map<int, std::string> moduleFolders;  // by module id: its folder as opened
};

struct OpenedFolder {
    ContentDraft draft;
    DraftOrigins origins;
    // What could not be read as a unit (a list or file missing or unreadable): the window shows
    // the check's problems for it; the draft holds an empty unit or list in its place.
    std::vector<std::string> unread;
};

// Reads a content folder with the content tool's readers, deciphered with the key when it is
// enciphered. A folder without a module list opens as an empty draft.
OpenedFolder openContentFolder(Disk& disk, const std::string& folder, const std::string& key);

// The stored lines of a file of text lines: in the code it had (Windows-1252 while every
// character fits and the bytes read back so, else UTF-8; UTF-8 stays UTF-8), the byte-order mark
// kept. A file new to the folder takes the content tool's rule. becameUtf8 tells a Windows-1252
// file with characters beyond ASCII that now must be UTF-8.
std::vector<std::string> storedLinesOf(const std::vector<std::string>& text, const StoredFile* origin,
                                       bool* becameUtf8 = nullptr);

// A cell of the frames table: its lines joined with "\n"; and back. An empty cell has no lines.
std::string cellText(const std::vector<std::string>& lines);
std::vector<std::string> cellLines(const std::string& text);

// The paths of a draft's files.
std::string moduleListPath(const ContentDraft& draft);
std::string unitListPathOf(const ContentDraft& draft, const ModuleDraft& module);
std::string unitFilePathOf(const ContentDraft& draft, const ModuleDraft& module, const UnitDraft& unit);

// The lines of text of the module list and a unit list as the draft would write them.
std::vector<std::string> moduleListText(const ContentDraft& draft, const DraftOrigins& origins);
std::vector<std::string> unitListText(const ModuleDraft& module);

inline constexpr int kMaxFrames = 1500;
inline constexpr int kMaxAnswerLines = 14;
inline constexpr int kMaxListNames = 24;
