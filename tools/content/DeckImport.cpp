#include "tools/content/DeckImport.h"

#include <set>

#include "files/ContentCipher.h"
#include "files/FileLines.h"
#include "files/ModuleList.h"
#include "files/SafeNames.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/ContentText.h"
#include "tools/content/FolderChange.h"
#include "tools/content/Import.h"
#include "tools/content/UnitText.h"

namespace {

constexpr std::size_t kMaxFrames = 1500;
constexpr std::size_t kMaxAnswerLines = 14;
constexpr std::size_t kMaxNames = 24;
// A module and a unit name together, with a number and an extension, stay within a file name.
constexpr std::size_t kNameRoom = 100;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

ProgramError refusal(const std::string& what) { return ProgramError::content("", 0, what); }

std::string stemOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// The title a program wrote, without the file's extension some write into it ("animals.kvtml").
std::string moduleNameOf(const Deck& deck) {
    std::string title = deck.title;
    const std::size_t dot = title.find_last_of('.');
    const std::size_t sourceDot = deck.source.find_last_of('.');
    if (dot != std::string::npos && dot > 0 && sourceDot != std::string::npos &&
        title.substr(dot) == deck.source.substr(sourceDot))
        title.erase(dot);
    return title.empty() ? stemOf(deck.source) : title;
}

std::string joinedPath(const std::vector<std::string>& path) {
    std::string name;
    for (const auto& p : path) name += (name.empty() ? "" : " - ") + p;
    return name;
}

// The longest start of text that fits room bytes and ends at a character's end.
std::string shortened(const std::string& text, std::size_t room) {
    if (text.size() <= room) return text;
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string out = text.substr(0, end);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The unit file's marker words cannot stand among a frame's lines.
void requireNoMarkers(const Deck& deck, const DeckFrame& frame) {
    for (const auto& line : frame.question)
        if (isMarkerWord(line) || line == "ans")
            throw ProgramError::content(deck.source, 0,
                                        frame.where + ": the question line " + quoted(line) +
                                            " would end the question in the unit file; a question line cannot be id, "
                                            "norand, noskip or ans.");
    for (const auto& line : frame.answer)
        if (isMarkerWord(line))
            throw ProgramError::content(deck.source, 0,
                                        frame.where + ": the answer line " + quoted(line) +
                                            " would close the frame in the unit file; an answer line cannot be id, "
                                            "norand or noskip.");
}

std::string someOf(const std::vector<std::string>& wheres) {
    std::string out;
    for (std::size_t i = 0; i < wheres.size() && i < 5; ++i) out += (i ? ", " : "") + wheres[i];
    if (wheres.size() > 5) out += ", ...";
    return out;
}

// Why a name of another program became another name.
std::string renamed(const std::string& what, const std::string& wanted, const std::string& name, bool module) {
    std::string why = nameFault(wanted, module);
    if (why.empty())
        why = wanted.size() > kNameRoom
                  ? "A name of more than 100 bytes is shortened: names make file names, and those have a limit."
                  : "Line breaks, tabs and other controls in a name become blanks, and outer blanks go.";
    return what + " " + quoted(wanted) + " becomes the " + (module ? "module " : "unit ") + quoted(name) + ". " + why;
}

// Numbered names ("Verbs 1", "Verbs 2", ...) for pieces of at most size of a whole of count.
std::size_t piecesOf(std::size_t count, std::size_t size) { return (count + size - 1) / size; }

}  // namespace

std::string safeDeckName(const std::string& name, bool module, std::size_t room) {
    std::string out;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') out += '-';
        else if (b < 0x20 || b == 0x7f) out += ' ';
        else out += c;
    }
    std::string collapsed;
    for (char c : out)
        if (!(c == ' ' && (collapsed.empty() || collapsed.back() == ' '))) collapsed += c;
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    out = shortened(collapsed, room);
    if (out.empty() || out == "." || out == "..") out = module ? "Module" : "Unit";
    if (!nameFault(out, module).empty()) out += module ? " (module)" : " (deck)";
    return out;
}

DeckLayout layOutDeck(const Deck& deck, const std::optional<std::string>& module) {
    DeckLayout layout;
    std::size_t all = 0;
    for (const auto& part : deck.parts) all += part.frames.size();
    if (all == 0) {
        std::string why;
        for (const auto& w : deck.warnings) why += " " + w;
        throw ProgramError::content(deck.source, 0,
                                    "The file holds no frame to import (no entry with both a "
                                    "question and an answer)." +
                                        why);
    }
    const std::string wantedModule = module.value_or(moduleNameOf(deck));
    const std::string moduleName = safeDeckName(wantedModule, true, kNameRoom);
    if (moduleName != wantedModule) layout.notes.push_back(renamed("the module", wantedModule, moduleName, true));

    std::vector<DeckUnit> units;
    std::set<std::string> taken;  // as lookAlike compares them
    std::vector<std::string> joined;
    for (const auto& part : deck.parts) {
        if (part.frames.empty()) continue;
        const std::string wanted = part.path.empty() ? stemOf(deck.source) : joinedPath(part.path);
        std::string name = safeDeckName(wanted, false, kNameRoom);
        const std::string safe = name;
        for (int k = 2; taken.count(trimmedLowered(name)); ++k) name = safe + " (" + std::to_string(k) + ")";
        if (name != wanted)
            layout.notes.push_back(name == safe || safe != wanted
                                       ? renamed("the deck", wanted, name, false)
                                       : "the deck " + quoted(wanted) + " becomes the unit " + quoted(name) +
                                             ": another deck has the name already, or one that differs from it only "
                                             "in letter case or blanks.");
        std::vector<DeckFrame> frames;
        frames.reserve(part.frames.size());
        for (const DeckFrame& f : part.frames) {
            requireNoMarkers(deck, f);
            DeckFrame frame = f;
            if (frame.answer.size() > kMaxAnswerLines) {
                std::string last;
                for (std::size_t i = kMaxAnswerLines - 1; i < frame.answer.size(); ++i)
                    last += (last.empty() ? "" : " / ") + frame.answer[i];
                frame.answer.resize(kMaxAnswerLines);
                frame.answer.back() = last;
                joined.push_back(frame.where);
            }
            frames.push_back(std::move(frame));
        }
        const std::size_t pieces = piecesOf(frames.size(), kMaxFrames);
        if (pieces == 1) {
            taken.insert(trimmedLowered(name));
            units.push_back(DeckUnit{name, std::move(frames)});
            continue;
        }
        const std::size_t size = piecesOf(frames.size(), pieces);
        layout.notes.push_back("the deck " + quoted(wanted) + " has " + std::to_string(frames.size()) +
                               " frames; a unit holds at most 1500, so it is split into the units " +
                               quoted(name + " 1") + " to " + quoted(name + " " + std::to_string(pieces)) + ".");
        for (std::size_t p = 0; p < pieces; ++p) {
            DeckUnit unit{name + " " + std::to_string(p + 1), {}};
            for (std::size_t i = p * size; i < frames.size() && i < (p + 1) * size; ++i)
                unit.frames.push_back(std::move(frames[i]));
            taken.insert(trimmedLowered(unit.name));
            units.push_back(std::move(unit));
        }
    }
    if (!joined.empty())
        layout.notes.push_back(std::to_string(joined.size()) + (joined.size() == 1 ? " frame has" : " frames have") +
                               " more than 14 answer lines; a frame shows 14, so the 14th and those after it are "
                               "joined into one line with \" / \" (" +
                               someOf(joined) + ").");

    const std::size_t modules = piecesOf(units.size(), kMaxNames);
    if (modules > 1)
        layout.notes.push_back("the deck makes " + std::to_string(units.size()) +
                               " units; a module holds at most 24, so they go into the modules " +
                               quoted(moduleName + " 1") + " to " + quoted(moduleName + " " + std::to_string(modules)) +
                               ".");
    const std::size_t size = piecesOf(units.size(), modules);
    for (std::size_t m = 0; m < modules; ++m) {
        DeckModule laid{modules == 1 ? moduleName : moduleName + " " + std::to_string(m + 1), {}};
        for (std::size_t i = m * size; i < units.size() && i < (m + 1) * size; ++i)
            laid.units.push_back(std::move(units[i]));
        layout.modules.push_back(std::move(laid));
    }
    return layout;
}

DeckImportResult importDeck(Disk& disk, const std::string& key, const DeckImportRequest& request) {
    return importReadDeck(disk, key, request, readDeck(request.file, request.options));
}

DeckImportResult importReadDeck(Disk& disk, const std::string& key, const DeckImportRequest& request,
                                const Deck& deck) {
    if (request.module)
        if (std::string fault = nameFault(*request.module, true); !fault.empty()) throw refusal(fault);
    const std::string aim = request.aim.value_or(kDefaultAim);
    if (aim.find_first_of("\r\n") != std::string::npos) throw refusal("The aim holds a line break.");
    if (!aimBeginsWithNumber(aim)) throw refusal("The aim " + quoted(aim) + " does not begin with a number.");
    const DeckLayout layout = layOutDeck(deck, request.module);

    DeckImportResult result;
    result.warnings = deck.warnings;
    result.notes = layout.notes;
    const std::string& folder = request.content;
    FolderChange change(folder);
    const bool folderExists = disk.entryExists(folder);
    if (!folderExists) change.createFolder(folder);
    const ModuleListFile modules = folderExists ? readModuleListFile(disk, folder) : ModuleListFile{};
    const std::string modulesPath = joinPath(folder, "modules.txt");
    result.encrypted = modules.encrypted;
    const std::string ext = unitExtension(modules.encrypted);

    std::vector<std::string> moduleNames = modules.names;
    std::vector<std::string> moduleList = modules.stored;
    for (const DeckModule& module : layout.modules) {
        bool moduleListed = false;
        for (const auto& name : moduleNames) moduleListed = moduleListed || name == module.name;
        if (!moduleListed) {
            for (const auto& other : moduleNames)
                if (lookAlike(other, module.name))
                    throw refusal(modulesPath + " names the module " + quoted(other) + ", which differs from " +
                                  quoted(module.name) +
                                  " only in letter case or blanks; give --module with the same name, or one that "
                                  "differs more.");
            if (moduleNames.size() >= kMaxNames)
                throw refusal(modulesPath + " names " + std::to_string(moduleNames.size()) + " modules" +
                              (moduleNames.size() > modules.names.size() ? " with those of this deck" : " already") +
                              "; the module screen has room for 24.");
            moduleNames.push_back(module.name);
            moduleList = withLineAdded(moduleList, module.name);
            result.addedModules.push_back(module.name);
        }
        const std::string moduleFolder = joinPath(folder, module.name);
        const bool moduleFolderExists = folderExists && disk.entryExists(moduleFolder);
        if (!moduleFolderExists) change.createFolder(moduleFolder);
        const UnitListFile units =
            moduleFolderExists ? readUnitListFile(disk, folder, module.name, modules.encrypted, key) : UnitListFile{};
        const std::string unitsPath = joinPath(moduleFolder, "units" + ext);
        std::vector<std::string> unitNames = units.names;
        std::vector<std::string> unitList = units.plain;
        bool listChanged = false;
        for (const DeckUnit& unit : module.units) {
            requireFileNameLength(unit.name + ext, modulesPath);
            requireFileNameLength(module.name + unit.name + ".skp", modulesPath);
            bool unitListed = false;
            for (const auto& name : unitNames) unitListed = unitListed || name == unit.name;
            DeckUnitWritten written{module.name, unit.name, joinPath(moduleFolder, unit.name + ext),
                                    static_cast<int>(unit.frames.size()), false};
            const bool unitFileExists = moduleFolderExists && disk.fileExists(written.unitFile);
            if ((unitListed || unitFileExists) && !request.replace)
                throw refusal("The unit " + quoted(unit.name) + " of the module " + quoted(module.name) +
                              " exists already (" +
                              (unitListed ? unitsPath + " names it" : written.unitFile + " is there") +
                              "); give --replace to write over it.");
            if (!unitListed) {
                for (const auto& other : unitNames)
                    if (lookAlike(other, unit.name))
                        throw refusal(unitsPath + " names the unit " + quoted(other) + ", which differs from " +
                                      quoted(unit.name) + " only in letter case or blanks.");
                if (unitNames.size() >= kMaxNames)
                    throw refusal(unitsPath + " names " + std::to_string(unitNames.size()) + " units" +
                                  (unitNames.size() > units.names.size() ? " with those of this deck" : " already") +
                                  "; the practice screen has room for 24.");
                unitNames.push_back(unit.name);
                unitList = withLineAdded(unitList, unit.name);
                listChanged = true;
                written.added = true;
            }

            UnitText text;
            text.aim = aim;
            for (const DeckFrame& f : unit.frames) text.frames.push_back(UnitFrame{f.question, f.answer, "id"});
            setSwitches(text, request.norand, request.noskip);
            std::vector<std::string> lines = encodeFileLines(unitLines(text));
            if (modules.encrypted) {
                try {
                    lines = cipherLines(lines, CipherDirection::Encipher, key, written.unitFile);
                } catch (const ProgramError& e) {
                    // Lines 1 and 2 are the aim and the opening marker; then each frame's lines.
                    std::size_t line = 2;
                    for (const DeckFrame& f : unit.frames) {
                        line += f.question.size() + f.answer.size() + 2;
                        if (static_cast<std::size_t>(e.line()) <= line)
                            throw ProgramError::content(deck.source, 0,
                                                        f.where + ": a line cannot be enciphered: " + e.description());
                    }
                    throw refusal("The aim " + quoted(aim) + " cannot be enciphered: " + e.description());
                }
            }
            std::optional<std::vector<std::string>> before;
            if (unitFileExists) before = readFileLines(disk, written.unitFile);
            change.write(written.unitFile, lines, before);
            result.units.push_back(std::move(written));
        }
        if (listChanged) {
            if (modules.encrypted) {
                try {
                    unitList = cipherLines(unitList, CipherDirection::Encipher, key, unitsPath);
                } catch (const ProgramError& e) {
                    throw refusal("A unit name of " + quoted(module.name) +
                                  " cannot be enciphered: " + e.description());
                }
            }
            std::optional<std::vector<std::string>> old;
            if (units.exists) old = readFileLines(disk, unitsPath);
            change.write(unitsPath, unitList, old);
        }
    }
    if (!result.addedModules.empty()) {
        std::optional<std::vector<std::string>> old;
        if (modules.exists) old = modules.stored;
        change.write(modulesPath, moduleList, old);
    }
    change.apply(disk);
    return result;
}
