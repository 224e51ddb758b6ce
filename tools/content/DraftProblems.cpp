#include "tools/content/DraftProblems.h"

#include <algorithm>

#include "files/ModuleList.h"
#include "files/SafeNames.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/DraftSave.h"
#include "tools/content/OverlayDisk.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

DraftProblem problemAt(const std::string& file, int line, std::string what, DraftPlace place) {
    DraftProblem p;
    p.problem.severity = Severity::Error;
    p.problem.file = file;
    p.problem.line = line;
    p.problem.what = std::move(what);
    p.place = place;
    p.blocksSave = true;
    return p;
}

// A name given before in the same list, or one that differs from it only in letter case or outer
// blanks: two files of one name would be one file, and Save would keep only the last.
std::string sameNameFault(const std::vector<std::string>& names, std::size_t i, const char* kind) {
    for (std::size_t k = 0; k < i; ++k) {
        if (names[k] == names[i])
            return std::string("The ") + kind + " name " + quoted(names[i]) + " is given twice; each " + kind +
                   " needs a name of its own.";
        if (lookAlike(names[k], names[i]))
            return std::string("The ") + kind + " name " + quoted(names[i]) + " differs from " + quoted(names[k]) +
                   " only in letter case or blanks; use the same name, or one that differs more.";
    }
    return {};
}

void checkNames(const ContentDraft& draft, std::vector<DraftProblem>& out) {
    std::vector<std::string> modules;
    for (const auto& module : draft.modules) modules.push_back(module.name);
    for (std::size_t m = 0; m < draft.modules.size(); ++m) {
        const ModuleDraft& module = draft.modules[m];
        DraftPlace place{DraftPlace::Kind::Module, static_cast<int>(m)};
        std::string fault = nameFault(module.name, true);
        if (fault.empty()) fault = sameNameFault(modules, m, "module");
        if (!fault.empty()) out.push_back(problemAt(moduleListPath(draft), 0, fault, place));
        const std::vector<std::string> units = unitListText(module);
        for (std::size_t u = 0; u < module.units.size(); ++u) {
            DraftPlace at{DraftPlace::Kind::Unit, static_cast<int>(m), static_cast<int>(u)};
            std::string unitFault = nameFault(units[u], false);
            if (unitFault.empty()) unitFault = sameNameFault(units, u, "unit");
            if (!unitFault.empty()) out.push_back(problemAt(unitListPathOf(draft, module), 0, unitFault, at));
        }
    }
}

// Lines that Save would write into the unit file but that the readers would take for its layout.
void checkLayout(const ContentDraft& draft, std::vector<DraftProblem>& out) {
    for (std::size_t m = 0; m < draft.modules.size(); ++m) {
        const ModuleDraft& module = draft.modules[m];
        for (std::size_t u = 0; u < module.units.size(); ++u) {
            const UnitDraft& unit = *module.units[u];
            if (unit.unreadable) continue;
            const std::string path = unitFilePathOf(draft, module, unit);
            if (unit.text.aim.find_first_of("\r\n") != std::string::npos)
                out.push_back(problemAt(path, 1, "The aim holds a line break.",
                                        DraftPlace{DraftPlace::Kind::Aim, static_cast<int>(m), static_cast<int>(u)}));
            int line = 3;
            for (std::size_t f = 0; f < unit.text.frames.size(); ++f) {
                const UnitFrame& frame = unit.text.frames[f];
                auto at = [&](int column, std::size_t k) {
                    return DraftPlace{
                        DraftPlace::Kind::Cell, static_cast<int>(m), static_cast<int>(u), static_cast<int>(f), column,
                        static_cast<int>(k)};
                };
                for (std::size_t k = 0; k < frame.question.size(); ++k, ++line) {
                    const std::string& text = frame.question[k];
                    if (isMarkerWord(text) || text == "ans")
                        out.push_back(problemAt(path, line,
                                                "frame " + std::to_string(f + 1) + ", question: the line " +
                                                    quoted(text) +
                                                    " would end the question in the unit file; a question line "
                                                    "cannot be id, norand, noskip or ans.",
                                                at(0, k)));
                    else if (text.find('\r') != std::string::npos)
                        out.push_back(problemAt(path, line,
                                                "frame " + std::to_string(f + 1) +
                                                    ", question: the line holds a carriage return, which would break "
                                                    "it in two in the unit file.",
                                                at(0, k)));
                }
                ++line;  // "ans"
                for (std::size_t k = 0; k < frame.answer.size(); ++k, ++line) {
                    const std::string& text = frame.answer[k];
                    if (isMarkerWord(text))
                        out.push_back(problemAt(path, line,
                                                "frame " + std::to_string(f + 1) + ", answer: the line " +
                                                    quoted(text) +
                                                    " would close the frame in the unit file; an answer line cannot "
                                                    "be id, norand or noskip.",
                                                at(1, k)));
                    else if (text.find('\r') != std::string::npos)
                        out.push_back(problemAt(path, line,
                                                "frame " + std::to_string(f + 1) +
                                                    ", answer: the line holds a carriage return, which would break it "
                                                    "in two in the unit file.",
                                                at(1, k)));
                }
                ++line;  // the marker
            }
        }
    }
}

// Where a problem of the check lies in the draft, by the file it names and the line.
DraftPlace placeOf(const ContentDraft& draft, const std::vector<DraftFile>& files, const CheckProblem& p) {
    if (p.file == moduleListPath(draft)) {
        const DraftFile& list = files.front();
        int module = -1;
        for (int i = 0, names = 0; i < static_cast<int>(list.text.size()); ++i) {
            if (isEncryptLine(list.text[static_cast<std::size_t>(i)])) continue;
            if (i + 1 == p.line) module = names;
            ++names;
        }
        if (module >= 0 && module < static_cast<int>(draft.modules.size())) return {DraftPlace::Kind::Module, module};
        return {};
    }
    for (std::size_t m = 0; m < draft.modules.size(); ++m) {
        const ModuleDraft& module = draft.modules[m];
        const int mi = static_cast<int>(m);
        if (p.file == unitListPathOf(draft, module)) {
            if (p.line >= 1 && p.line <= static_cast<int>(module.units.size()))
                return {DraftPlace::Kind::Unit, mi, p.line - 1};
            return {DraftPlace::Kind::Module, mi};
        }
        for (std::size_t u = 0; u < module.units.size(); ++u) {
            if (p.file != unitFilePathOf(draft, module, *module.units[u])) continue;
            DraftPlace place = placeOfUnitLine(module.units[u]->text, p.line);
            place.module = mi;
            place.unit = static_cast<int>(u);
            return place;
        }
        const std::string prefix = joinPath(joinPath(draft.folder, module.name), "");
        if (p.file.rfind(prefix, 0) == 0) return {DraftPlace::Kind::Module, mi};
    }
    return {};
}

}  // namespace

bool DraftReport::saveBlocked() const {
    return std::any_of(problems.begin(), problems.end(), [](const DraftProblem& p) { return p.blocksSave; });
}

DraftPlace placeOfUnitLine(const UnitText& unit, int line) {
    DraftPlace place;
    place.kind = DraftPlace::Kind::Unit;
    if (line == 1) place.kind = DraftPlace::Kind::Aim;
    if (line == 2) place.kind = DraftPlace::Kind::Switches;
    int at = 3;
    for (std::size_t f = 0; f < unit.frames.size() && line >= 3; ++f) {
        const UnitFrame& frame = unit.frames[f];
        const int questionEnd = at + static_cast<int>(frame.question.size());           // the "ans" line
        const int answerEnd = questionEnd + 1 + static_cast<int>(frame.answer.size());  // the marker
        if (line <= answerEnd) {
            place.kind = DraftPlace::Kind::Cell;
            place.frame = static_cast<int>(f);
            place.column = line < questionEnd ? 0 : 1;
            place.lineInCell = line < questionEnd                       ? line - at
                               : line > questionEnd && line < answerEnd ? line - questionEnd - 1
                                                                        : -1;
            return place;
        }
        at = answerEnd + 1;
    }
    return place;
}

DraftReport draftProblems(Disk& disk, const ContentDraft& draft, const DraftOrigins& origins, const std::string& key) {
    DraftReport report;
    checkNames(draft, report.problems);
    checkLayout(draft, report.problems);
    const std::vector<DraftFile> files = draftFiles(draft, origins, key);
    OverlayDisk overlay(disk);
    for (const DraftFile& f : files) {
        for (const auto& [line, why] : f.cipherFaults) {
            DraftPlace place{DraftPlace::Kind::Module, f.module};
            if (f.unit >= 0) {
                place = placeOfUnitLine(
                    draft.modules[static_cast<std::size_t>(f.module)].units[static_cast<std::size_t>(f.unit)]->text,
                    line);
                place.module = f.module;
                place.unit = f.unit;
            }
            report.problems.push_back(problemAt(f.path, line, "The line cannot be enciphered: " + why, place));
        }
        if (f.changed) overlay.put(f.path, f.stored);
    }
    for (const StoredFile* gone : vacatedFiles(draft, origins, files)) overlay.hide(gone->path);
    // A name that leads outside the folder is never read: the check would look there.
    bool safe = true;
    for (const auto& p : report.problems)
        safe = safe && p.place.kind != DraftPlace::Kind::Module && p.place.kind != DraftPlace::Kind::Unit;
    if (!safe) {
        for (const auto& module : draft.modules) {
            if (!isSafeName(module.name)) return report;
            for (const auto& unit : module.units)
                if (!isSafeName(unit->name)) return report;
        }
    }
    report.check = checkContent(overlay, key, draft.folder);
    for (const CheckProblem& p : report.check.problems) {
        DraftProblem d;
        d.problem = p;
        d.place = placeOf(draft, files, p);
        report.problems.push_back(std::move(d));
    }
    return report;
}
