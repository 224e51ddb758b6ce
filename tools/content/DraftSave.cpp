#include "tools/content/DraftSave.h"

#include <set>

#include "files/ContentCipher.h"
#include "files/FileLines.h"
#include "files/LineCipher.h"
#include "files/SafeNames.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentFolder.h"

namespace {

const StoredFile* find(const std::map<int, StoredFile>& files, int id) {
    const auto it = files.find(id);
    return it == files.end() ? nullptr : &it->second;
}

DraftFile made(std::string path, std::vector<std::string> text, const StoredFile* origin, bool encipher,
               const std::string& key) {
    DraftFile f;
    f.path = std::move(path);
    f.text = std::move(text);
    f.origin = origin;
    f.stored = storedLinesOf(f.text, origin, &f.becameUtf8);
    if (encipher) {
        for (std::size_t i = 0; i < f.stored.size(); ++i) {
            const std::string fault = cipherLineFault(f.stored[i], CipherDirection::Encipher, key);
            if (fault.empty()) f.stored[i] = encryptline(f.stored[i], key);
            else f.cipherFaults.emplace_back(static_cast<int>(i + 1), fault);
        }
    }
    if (origin && !origin->exists) {
        // Nothing was there, or nothing could be read: only an edit writes it.
        f.changed = origin->path != f.path || origin->text != f.text;
    } else {
        f.changed = !origin || origin->path != f.path || origin->text != f.text || origin->lines != f.stored;
    }
    if (!f.changed) f.becameUtf8 = false;
    return f;
}

}  // namespace

std::vector<DraftFile> draftFiles(const ContentDraft& draft, const DraftOrigins& origins, const std::string& key) {
    std::vector<DraftFile> files;
    const StoredFile* list = origins.moduleList ? &*origins.moduleList : nullptr;
    files.push_back(made(moduleListPath(draft), moduleListText(draft, origins), list, false, key));
    // A folder with no list and nothing in it yet gets none.
    if (!list && files.back().text.empty()) files.back().changed = false;
    for (std::size_t m = 0; m < draft.modules.size(); ++m) {
        const ModuleDraft& module = draft.modules[m];
        DraftFile units = made(unitListPathOf(draft, module), unitListText(module), find(origins.unitLists, module.id),
                               draft.encrypted, key);
        units.module = static_cast<int>(m);
        files.push_back(std::move(units));
        for (std::size_t u = 0; u < module.units.size(); ++u) {
            const UnitDraft& unit = *module.units[u];
            const StoredFile* origin = find(origins.units, unit.id);
            DraftFile file =
                made(unitFilePathOf(draft, module, unit), unitLines(unit.text), origin, draft.encrypted, key);
            // What could not be read stays on the disk as it is, untouched by Save.
            if (unit.unreadable || (origin && !origin->exists && !file.changed)) continue;
            file.module = static_cast<int>(m);
            file.unit = static_cast<int>(u);
            files.push_back(std::move(file));
        }
    }
    return files;
}

std::vector<const StoredFile*> vacatedFiles(const ContentDraft& draft, const DraftOrigins& origins,
                                            const std::vector<DraftFile>& files) {
    std::set<std::string> kept;
    for (const auto& f : files) kept.insert(f.path);
    // A unit left out of the files (unreadable) keeps its path too.
    for (const auto& module : draft.modules)
        for (const auto& unit : module.units) kept.insert(unitFilePathOf(draft, module, *unit));
    std::vector<const StoredFile*> gone;
    auto see = [&](const StoredFile& f) {
        if (f.exists && !kept.count(f.path)) gone.push_back(&f);
    };
    for (const auto& [id, f] : origins.unitLists) see(f);
    for (const auto& [id, f] : origins.units) see(f);
    return gone;
}

SavePlan planSave(Disk& disk, const ContentDraft& draft, const DraftOrigins& origins, const std::string& key) {
    std::set<std::string> modules;
    for (const auto& module : draft.modules) {
        if (!nameFault(module.name, true).empty() || !isSafeName(module.name))
            throw ProgramError::content(moduleListPath(draft), 0, nameFault(module.name, true));
        if (!modules.insert(module.name).second)
            throw ProgramError::content(moduleListPath(draft), 0,
                                        "The module name \"" + module.name + "\" is given twice.");
        std::set<std::string> units;
        for (const auto& unit : module.units) {
            if (!nameFault(unit->name, false).empty())
                throw ProgramError::content(unitListPathOf(draft, module), 0, nameFault(unit->name, false));
            if (!units.insert(unit->name).second)
                throw ProgramError::content(unitListPathOf(draft, module), 0,
                                            "The unit name \"" + unit->name + "\" is given twice.");
        }
    }
    const std::vector<DraftFile> files = draftFiles(draft, origins, key);
    SavePlan plan;
    plan.change = FolderChange(draft.folder);
    plan.after.moduleList = origins.moduleList;
    const bool folderExists = disk.entryExists(draft.folder);

    // What the disk holds now where a file goes: the undo of the change, and the test for a
    // file changed underneath.
    auto current = [&](const std::string& path, LineEnd& end) -> std::optional<std::vector<std::string>> {
        end = LineEnd::CrLf;
        if (!folderExists || !disk.fileExists(path)) return std::nullopt;
        return readFileLines(disk, path, &end);
    };
    auto noteChanged = [&](const std::string& path, const std::optional<std::vector<std::string>>& now,
                           const StoredFile* origin) {
        const StoredFile* here = origin && origin->exists && origin->path == path ? origin : nullptr;
        if (now.has_value() != (here != nullptr) || (now && *now != here->lines)) plan.changedOnDisk.push_back(path);
    };
    // Unchanged files may still meet a change underneath: only the ones Save writes or removes count.
    std::set<std::string> createdFolders;
    if (!folderExists) {
        plan.change.createFolder(draft.folder);
        createdFolders.insert(draft.folder);
    }
    // Unit files first, then the lists that name them, the module list last: a cut-off run
    // undoes them all from the change's record anyway.
    std::vector<const DraftFile*> order;
    for (const auto& f : files)
        if (f.unit >= 0) order.push_back(&f);
    for (const auto& f : files)
        if (f.unit < 0 && f.module >= 0) order.push_back(&f);
    order.push_back(&files.front());

    for (const DraftFile* f : order) {
        if (f->module >= 0) {
            const std::string moduleFolder =
                joinPath(draft.folder, draft.modules[static_cast<std::size_t>(f->module)].name);
            if (f->changed && !createdFolders.count(moduleFolder) &&
                (!folderExists || !disk.entryExists(moduleFolder))) {
                plan.change.createFolder(moduleFolder);
                createdFolders.insert(moduleFolder);
            }
        }
        if (!f->cipherFaults.empty())
            throw ProgramError::content(f->path, f->cipherFaults.front().first,
                                        "The line cannot be enciphered: " + f->cipherFaults.front().second);
        StoredFile saved;
        saved.path = f->path;
        saved.lines = f->stored;
        saved.text = f->text;
        saved.exists = f->changed || (f->origin && f->origin->exists);
        // A file keeps the line ends it was opened with; a new one takes CR LF.
        saved.lineEnd = f->origin && f->origin->exists ? f->origin->lineEnd : LineEnd::CrLf;
        if (f->changed) {
            LineEnd nowEnd = LineEnd::CrLf;
            const auto now = current(f->path, nowEnd);
            noteChanged(f->path, now, f->origin);
            plan.change.write(f->path, f->stored, now, saved.lineEnd, nowEnd);
            plan.written.push_back(f->path);
            if (f->becameUtf8) plan.becameUtf8.push_back(f->path);
        }
        // The code the file has now, read back as the programs read it.
        TextRule rule;
        std::vector<std::string> plain = f->stored;
        if (draft.encrypted && f->module >= 0)
            for (auto& line : plain) decryptInPlace(line, key);
        for (std::size_t i = 0; i < plain.size(); ++i) rule.see(i == 0 ? withoutByteOrderMark(plain[0]) : plain[i]);
        saved.code = rule.code();
        saved.byteOrderMark = !plain.empty() && withoutByteOrderMark(plain[0]).size() != plain[0].size();
        if (f->module < 0) {
            plan.after.moduleList = saved;
        } else {
            const ModuleDraft& module = draft.modules[static_cast<std::size_t>(f->module)];
            if (f->unit < 0) {
                plan.after.unitLists[module.id] = saved;
                plan.after.moduleFolders[module.id] = module.name;
            } else {
                plan.after.units[module.units[static_cast<std::size_t>(f->unit)]->id] = saved;
            }
        }
    }
    // Units left out (unreadable, or missing and untouched) keep their origins.
    for (const auto& module : draft.modules)
        for (const auto& unit : module.units)
            if (!plan.after.units.count(unit->id))
                if (const StoredFile* origin = find(origins.units, unit->id)) plan.after.units[unit->id] = *origin;
    for (const StoredFile* gone : vacatedFiles(draft, origins, files)) {
        LineEnd nowEnd = LineEnd::CrLf;
        const auto now = current(gone->path, nowEnd);
        if (!now) continue;  // gone already
        if (*now != gone->lines) plan.changedOnDisk.push_back(gone->path);
        plan.change.remove(gone->path, *now, nowEnd);
        plan.removed.push_back(gone->path);
    }
    return plan;
}
