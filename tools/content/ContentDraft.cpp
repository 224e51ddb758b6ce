#include "tools/content/ContentDraft.h"

#include "files/FileLines.h"
#include "files/LineCipher.h"
#include "files/ModuleList.h"
#include "files/SafeNames.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/ContentText.h"
#include "tools/content/Table.h"

namespace {

std::string withoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// A file read whole: its stored lines, deciphered and made text by the one text rule.
StoredFile readStored(Disk& disk, const std::string& path, bool encrypted, const std::string& key) {
    StoredFile file;
    file.path = path;
    file.lines = readFileLines(disk, path, &file.lineEnd);
    std::vector<std::string> plain = file.lines;
    if (encrypted) {
        for (std::size_t i = 0; i < plain.size(); ++i) {
            try {
                decryptInPlace(plain[i], key);
            } catch (const ProgramError&) {
                throw ProgramError::content(path, static_cast<int>(i + 1), "The line is too long to decipher.");
            }
        }
    }
    if (!plain.empty()) file.byteOrderMark = withoutByteOrderMark(plain[0]).size() != plain[0].size();
    TextRule rule;
    for (std::size_t i = 0; i < plain.size(); ++i) rule.see(i == 0 ? withoutByteOrderMark(plain[0]) : plain[i]);
    file.code = rule.code();
    file.text = decodeLines(plain);
    return file;
}

// Where a file could not be read: an origin that holds nothing, so that an untouched draft
// writes nothing there either.
StoredFile absent(const std::string& path, std::vector<std::string> text) {
    StoredFile file;
    file.path = path;
    file.exists = false;
    file.text = std::move(text);
    return file;
}

std::string describe(const ProgramError& e) {
    std::string where = e.file();
    if (e.line() > 0) where += ":" + std::to_string(e.line());
    return where + ": " + e.description();
}

}  // namespace

std::string moduleListPath(const ContentDraft& draft) { return joinPath(draft.folder, "modules.txt"); }

std::string unitListPathOf(const ContentDraft& draft, const ModuleDraft& module) {
    return joinPath(joinPath(draft.folder, module.name), "units" + unitExtension(draft.encrypted));
}

std::string unitFilePathOf(const ContentDraft& draft, const ModuleDraft& module, const UnitDraft& unit) {
    return joinPath(joinPath(draft.folder, module.name), unit.name + unitExtension(draft.encrypted));
}

OpenedFolder openContentFolder(Disk& disk, const std::string& folder, const std::string& key) {
    OpenedFolder opened;
    ContentDraft& draft = opened.draft;
    draft.folder = withoutTrailingSeparator(folder);
    const ModuleListFile modules = readModuleListFile(disk, draft.folder);
    draft.encrypted = modules.encrypted;
    if (modules.exists) {
        StoredFile list = readStored(disk, modules.path, false, key);
        opened.origins.moduleList = std::move(list);
    }
    for (const std::string& name : modules.names) {
        ModuleDraft module;
        module.id = draft.nextId++;
        module.name = name;
        opened.origins.moduleFolders[module.id] = name;
        const std::string listPath = unitListPathOf(draft, module);
        std::vector<std::string> unitNames;
        if (!isSafeName(name)) {
            opened.unread.push_back(listPath + ": the module name cannot be used");
            opened.origins.unitLists[module.id] = absent(listPath, {});
        } else {
            try {
                if (disk.fileExists(listPath)) {
                    StoredFile list = readStored(disk, listPath, draft.encrypted, key);
                    unitNames = list.text;
                    opened.origins.unitLists[module.id] = std::move(list);
                } else {
                    opened.origins.unitLists[module.id] = absent(listPath, {});
                }
            } catch (const ProgramError& e) {
                opened.unread.push_back(describe(e));
                opened.origins.unitLists[module.id] = absent(listPath, {});
            }
        }
        for (const std::string& unitName : unitNames) {
            auto unit = std::make_shared<UnitDraft>();
            unit->id = draft.nextId++;
            unit->name = unitName;
            const std::string path = unitFilePathOf(draft, module, *unit);
            bool read = false;
            if (isSafeName(name) && isSafeName(unitName)) {
                try {
                    if (disk.fileExists(path)) {
                        StoredFile file = readStored(disk, path, draft.encrypted, key);
                        unit->text = unitOfLines(file.text);
                        opened.origins.units[unit->id] = std::move(file);
                        read = true;
                    }
                } catch (const ProgramError& e) {
                    opened.unread.push_back(describe(e));
                    unit->unreadable = true;
                }
            } else {
                unit->unreadable = true;
            }
            if (!read) opened.origins.units[unit->id] = absent(path, unitLines(unit->text));
            module.units.push_back(std::move(unit));
        }
        draft.modules.push_back(std::move(module));
    }
    return opened;
}

std::vector<std::string> storedLinesOf(const std::vector<std::string>& text, const StoredFile* origin,
                                       bool* becameUtf8) {
    const bool known = origin && origin->exists;
    TextCode code = known && origin->code == TextCode::Utf8 ? TextCode::Utf8 : fileWritingCode(text);
    if (becameUtf8) {
        TextRule before;
        if (known)
            for (const auto& line : origin->text) before.see(line);
        *becameUtf8 = known && origin->code == TextCode::Cp1252 && code == TextCode::Utf8;
        if (*becameUtf8) {
            // A file of plain ASCII reads alike in both codes: only one that held other characters
            // changes its code for the teacher to know.
            TextRule after;
            for (const auto& line : text) after.see(line);
            *becameUtf8 = after.beyondAscii();
        }
    }
    std::vector<std::string> stored;
    stored.reserve(text.size());
    for (const auto& line : text) stored.push_back(code == TextCode::Cp1252 ? encodeCp1252(line) : line);
    if (known && origin->byteOrderMark && !stored.empty()) stored[0].insert(0, kByteOrderMark);
    return stored;
}

std::string cellText(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

std::vector<std::string> cellLines(const std::string& text) { return fieldLines(text); }

std::vector<std::string> moduleListText(const ContentDraft& draft, const DraftOrigins& origins) {
    std::vector<std::string> names;
    for (const auto& module : draft.modules) names.push_back(module.name);
    // The list as opened while its names and its switch stand: a switch line in the middle of
    // it stays where the teacher put it.
    if (origins.moduleList) {
        std::vector<std::string> openedNames;
        std::string switchLine;
        for (const auto& line : origins.moduleList->text) {
            if (isEncryptLine(line)) switchLine = line;
            else openedNames.push_back(line);
        }
        if (openedNames == names && switchLine.empty() != draft.encrypted) return origins.moduleList->text;
        if (draft.encrypted) names.insert(names.begin(), switchLine.empty() ? std::string("ENCRYPT") : switchLine);
        return names;
    }
    if (draft.encrypted) names.insert(names.begin(), "ENCRYPT");
    return names;
}

std::vector<std::string> unitListText(const ModuleDraft& module) {
    std::vector<std::string> names;
    for (const auto& unit : module.units) names.push_back(unit->name);
    return names;
}
