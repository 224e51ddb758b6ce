/*
 * Switches a content folder between its plain and enciphered forms. It walks the module list and
 * each module's unit list, reading every file and putting it through the cipher in memory, so that
 * all refusals come before the first write. Then it builds the new modules.txt and hands the
 * writes, the list and the removals to one FolderChange, which undoes them if a step fails.
 */
#include "tools/content/FolderCipher.h"

#include <set>
#include <vector>

#include "files/FileLines.h"
#include "files/ModuleList.h"
#include "files/SafeNames.h"
#include "files/UnitList.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/ContentText.h"
#include "tools/content/FolderChange.h"

namespace {

// One file on its way to its new name: before holds the lines as read, needed to undo the removal,
// and after the lines to write under the new name.
struct Move {
    std::string from, to;
    std::vector<std::string> before, after;
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A file put through the cipher under its new name; a file already under that name is in the way.
Move moved(Disk& disk, const std::string& from, const std::string& to, CipherDirection direction,
           const std::string& key, const std::string& namedIn, int line) {
    // The error points at the list line that names the file, or at no list when namedIn is empty.
    if (!disk.fileExists(from)) {
        std::string what = "The file " + from + " does not exist";
        throw ProgramError::content(namedIn, line, what + (namedIn.empty() ? "." : ", which this line names."));
    }
    if (disk.entryExists(to))
        throw ProgramError::content(to, 0, "The file is in the way of " + from + "; move it away first.");
    Move m{from, to, readFileLines(disk, from), {}};
    m.after = cipherLines(m.before, direction, key, from);
    return m;
}

}  // namespace

FolderCipherResult cipherFolder(Disk& disk, const std::string& folder, CipherDirection direction,
                                const std::string& key) {
    const bool encipher = direction == CipherDirection::Encipher;
    const ModuleListFile modules = readModuleListFile(disk, folder);
    if (!modules.exists) throw ProgramError::content(modules.path, 0, "The module list does not exist.");
    // A folder already in the form asked for is refused, as its lines would otherwise go through
    // the cipher a second time.
    if (encipher && modules.encrypted)
        throw ProgramError::content(modules.path, 0, "The content is enciphered already: the list holds ENCRYPT.");
    if (!encipher && !modules.encrypted)
        throw ProgramError::content(modules.path, 0, "The content is not enciphered: the list holds no ENCRYPT.");

    // Enciphering moves from the plain extension to the enciphered one, deciphering the other way.
    const std::string from = unitExtension(!encipher);
    const std::string to = unitExtension(encipher);
    std::vector<Move> moves;
    std::set<std::string> seen;
    std::set<std::string> files;  // each file moves once, however often the lists name it
    FolderCipherResult result;
    for (std::size_t i = 0; i < modules.names.size(); ++i) {
        const std::string& module = modules.names[i];
        if (!isSafeName(module))
            throw ProgramError::content(
                modules.path, modules.lines[i],
                "The module name " + quoted(module) + " cannot be used: it would lead outside its folder.");
        // A module listed twice is handled and counted once.
        if (!seen.insert(module).second) continue;
        ++result.modules;
        const std::string moduleFolder = joinPath(folder, module);
        const std::string listPath = joinPath(moduleFolder, "units" + from);
        if (!files.insert(listPath).second) continue;
        moves.push_back(moved(disk, listPath, joinPath(moduleFolder, "units" + to), direction, key, modules.path,
                              modules.lines[i]));
        // Unit names have to be read from the plain side of the list: what was read when
        // enciphering, what the cipher gave when deciphering.
        const std::vector<std::string> units = decodeLines(encipher ? moves.back().before : moves.back().after);
        for (std::size_t k = 0; k < units.size(); ++k) {
            const std::string& unit = units[k];
            const int line = static_cast<int>(k + 1);
            if (!isSafeName(unit))
                throw ProgramError::content(
                    listPath, line,
                    "The unit name " + quoted(unit) + " cannot be used: it would lead outside its folder.");
            // Its file is the list, moved already: taken for a unit, it would be passed over unseen.
            if (unit == kUnitListStem)
                throw ProgramError::content(listPath, line,
                                            "The unit name " + quoted(unit) +
                                                " cannot be used: its unit file would be " + kUnitListStem + from +
                                                ", the unit list itself.");
            // A unit named twice would otherwise have its write and its removal queued twice.
            if (!files.insert(joinPath(moduleFolder, unit + from)).second) continue;
            moves.push_back(moved(disk, joinPath(moduleFolder, unit + from), joinPath(moduleFolder, unit + to),
                                  direction, key, listPath, line));
        }
    }

    // The switch line goes first, where the programs and the sample have it; a byte-order mark
    // stays at the start of the file.
    std::vector<std::string> list;
    // Deciphering drops every ENCRYPT line, also one behind a byte-order mark; enciphering keeps
    // all lines.
    for (const auto& line : modules.stored)
        if (encipher || !isEncryptLine(std::string(withoutByteOrderMark(line)))) list.push_back(line);
    const bool mark =
        !modules.stored.empty() && withoutByteOrderMark(modules.stored[0]).size() != modules.stored[0].size();
    // The mark is taken off the first line if that line is still there, and put on whichever line
    // ends up first. Enciphering mark+"m1" gives mark+"ENCRYPT", "m1"; deciphering that drops the
    // marked line, and "m1" gets the mark. A list left empty gets none.
    if (mark && !list.empty() && list[0] == modules.stored[0]) list[0].erase(0, kByteOrderMark.size());
    if (encipher) list.insert(list.begin(), "ENCRYPT");
    if (mark && !list.empty()) list[0].insert(0, kByteOrderMark);

    FolderChange change(folder);
    // The order matters: the new files are written first, then modules.txt switches to them, and
    // only then do the old ones go, so the list names files that exist at every step. The writes
    // pass no before lines because moved has made sure that nothing has the new name; undoing them
    // deletes the files.
    for (const Move& m : moves) change.write(m.to, m.after);
    change.write(modules.path, list, modules.stored);
    for (const Move& m : moves) change.remove(m.from, m.before);
    change.apply(disk);
    result.files = static_cast<int>(moves.size());
    return result;
}
