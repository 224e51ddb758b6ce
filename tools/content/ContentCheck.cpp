#include "tools/content/ContentCheck.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "core/DiskErrorPolicy.h"
#include "drill/DrillState.h"
#include "drill/RemovedFrames.h"
#include "files/ContentPlace.h"
#include "files/ContentProblems.h"
#include "files/FileLines.h"
#include "files/ModuleList.h"
#include "files/SafeNames.h"
#include "files/SpeechFile.h"
#include "files/UnitFile.h"
#include "files/UnitList.h"
#include "platform/Boxes.h"
#include "platform/Disk.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/LocaleName.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int countOf(const std::vector<CheckProblem>& problems, Severity severity) {
    return static_cast<int>(
        std::count_if(problems.begin(), problems.end(), [&](const CheckProblem& p) { return p.severity == severity; }));
}

// The drill program's policy for disk errors as the check meets it: its boxes kept, a question
// answered as a learner at a machine without a floppy would (skip the step), and the end of the
// program thrown instead of ending the tool.
class KeptBoxes : public Boxes {
public:
    BoxAnswer message(const std::string& text, const std::string&, BoxButtons buttons, BoxIcon, BoxDefault) override {
        last = text;
        return buttons == BoxButtons::OkCancel ? BoxAnswer::Cancel
               : buttons == BoxButtons::YesNo  ? BoxAnswer::No
                                               : BoxAnswer::Ok;
    }
    std::string input(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::string chooseFolder(const std::string&) override { return {}; }
    std::string last;
};
struct Ended {};
class StoppingEnd : public ProgramEnd {
public:
    [[noreturn]] void endWith(int) override { throw Ended{}; }
};

// The module list as the module screen fills its buttons: no 25th button, and the cipher switch
// taken at once.
class ModuleButtonsSeen : public ModuleListWatch {
public:
    ModuleButtonsSeen(DiskErrorPolicy& policy, ContentPlace& place) : policy_(policy), place_(place) {}
    void cipherSwitch() override {
        place_.encrypted = true;
        place_.unitext = unitExtension(true);
    }
    void module(int index, const std::string&) override {
        policy_.step([&] {
            if (index >= kModuleButtons) throw ProgramError::of(errnum::NoSuchControl);
            buttons = std::max(buttons, index + 1);
        });
    }
    void listed(int count) override { buttons = count; }
    int buttons = 0;

private:
    DiskErrorPolicy& policy_;
    ContentPlace& place_;
};

// The problems a reader tells, kept; a line the cipher could not take as a note, when asked for.
class KeptProblems : public ContentProblems {
public:
    KeptProblems(std::function<void(const ProgramError&, Severity)> keep, bool cipherFaults)
        : keep_(std::move(keep)), cipherFaults_(cipherFaults) {}
    bool wantsWarnings() const override { return true; }
    bool wantsCipherFaults() const override { return cipherFaults_; }

protected:
    void onError(const ProgramError& problem) override { keep_(problem, Severity::Error); }
    void onWarning(const ProgramError& problem) override { keep_(problem, Severity::Warning); }
    void onCipherFault(const ProgramError& problem) override { keep_(problem, Severity::Note); }

private:
    std::function<void(const ProgramError&, Severity)> keep_;
    bool cipherFaults_;
};

// The lines of one file that the cipher could not take, told as one note at the first of them:
// a file made in another language may hold many, and one is enough to find them.
class CipherNotes {
public:
    void see(const ProgramError& fault) {
        if (count_++ == 0) first_ = fault;
    }
    // The note for what was seen since the last one, if anything was.
    std::optional<ProgramError> note() {
        if (count_ == 0) return std::nullopt;
        const std::string what =
            count_ == 1 ? "The line cannot be enciphered: " + first_->description() +
                              " The encrypt command refuses the folder until it is changed."
                        : std::to_string(count_) +
                              " lines of the file cannot be enciphered; the first, this one: " + first_->description() +
                              " The encrypt command refuses the folder until they are changed.";
        const ProgramError out = ProgramError::content(first_->file(), first_->line(), what);
        count_ = 0;
        first_.reset();
        return out;
    }

private:
    int count_ = 0;
    std::optional<ProgramError> first_;
};

class Checker {
public:
    Checker(Disk& disk, const std::string& key, const std::string& folder, const CheckOptions& options)
        : disk_(disk), folder_(folder), options_(options), place_{folder, key, false, unitExtension(false)} {
        report_.notesAsked = options.willEncrypt;
    }

    CheckReport run() {
        checkModuleList();
        return std::move(report_);
    }

private:
    void add(Severity severity, const std::string& file, int line, const std::string& what,
             const std::string& refused = {}) {
        report_.problems.push_back({severity, file, line, what, severity == Severity::Error ? refused : ""});
    }
    // What a reader tells beside its errors: warnings as they come, lines the cipher could not
    // take gathered into one note a file.
    void addBeside(const ProgramError& e, Severity s) {
        if (s == Severity::Note) cipherNotes_.see(e);
        else add(s, e.file(), e.line(), e.description());
    }
    void addCipherNote() {
        if (auto note = cipherNotes_.note()) add(Severity::Note, note->file(), note->line(), note->description());
    }
    // A path inside the content folder as a teacher names it there.
    std::string shown(const std::string& path) const {
        const std::string prefix = joinPath(folder_, "");
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    }
    // An error a reader gives for a whole file, put where the name that leads to it stands.
    void addAt(const ProgramError& e, const std::string& list, int line, const std::string& hint = {}) {
        if (e.line() > 0 || line == 0) {
            add(Severity::Error, e.file().empty() ? list : e.file(), e.line(), e.description() + hint,
                e.file().empty() ? list : e.file());
            return;
        }
        const std::string what =
            e.file().empty() || e.file() == list ? e.description() : shown(e.file()) + ": " + e.description();
        add(Severity::Error, list, line, what + hint, e.file().empty() ? list : e.file());
    }

    void checkModuleList() {
        const std::string path = place_.path(kModuleListFile);
        if (!disk_.fileExists(path)) {
            add(Severity::Error, path, 0, "The module list does not exist; the program ends at its start.", path);
            report_.ends = true;
            return;
        }
        // The drill program's own reading of the list, under its policy for disk errors.
        KeptBoxes boxes;
        StoppingEnd end;
        DiskErrorPolicy policy(boxes, end, 505, 506);
        ModuleButtonsSeen buttons(policy, place_);
        bool ended = false;
        try {
            modules_ = readModuleList(disk_, folder_, policy, buttons).names;
        } catch (const Ended&) {
            ended = true;
        }
        // Where each module's name stands: the lines that are not the switch line.
        std::vector<int> lines;
        std::vector<std::string> stored;
        try {
            stored = readFileLines(disk_, path);
        } catch (const ProgramError&) {
        }
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (!isEncryptLine(i == 0 ? std::string(withoutByteOrderMark(stored[0])) : stored[i]))
                lines.push_back(static_cast<int>(i + 1));
        auto lineOf = [&](std::size_t k) { return k < lines.size() ? lines[k] : 0; };

        if (ended) {
            const std::string& box = boxes.last;
            if (buttons.buttons == kModuleButtons)
                add(Severity::Error, path, lineOf(kModuleButtons),
                    "The module list names more than 24 modules; the module screen has buttons for 24, and the "
                    "program ends at the 25th with the box " +
                        quoted(box) + ".",
                    path);
            else
                add(Severity::Error, path, 0,
                    "The program ends reading the module list with the box " + quoted(box) + ".", path);
            report_.ends = true;
            return;
        }
        // The whole list is read before any module is chosen.
        const std::vector<std::string>& names = modules_;
        std::vector<int> nameLines;
        for (std::size_t k = 0; k < names.size(); ++k) nameLines.push_back(lineOf(k));
        std::vector<bool> again(names.size());
        for (std::size_t k = 0; k < names.size(); ++k)
            again[k] = !lookAlikeOf(names, k, path, nameLines[k], "module", nameLines);
        if (!stored.empty()) {
            TextMix mix;
            for (std::size_t i = 0; i < stored.size(); ++i)
                mix.see(i == 0 ? withoutByteOrderMark(stored[0]) : std::string_view(stored[i]),
                        static_cast<int>(i + 1));
            if (mix.mixed()) {
                const ProgramError w = mixedEncodings(path, mix);
                add(Severity::Warning, w.file(), w.line(), w.description());
            }
        }
        for (std::size_t k = 0; k < names.size(); ++k) {
            ++report_.modules;
            if (!again[k]) checkModule(static_cast<int>(k), path, nameLines[k]);
        }
    }

    // Warns of a name that an earlier one of its list looks like; false when it is the same name
    // again, which the drill treats as that one.
    bool lookAlikeOf(const std::vector<std::string>& names, std::size_t k, const std::string& list, int line,
                     const char* kind, const std::vector<int>& lines = {}) {
        for (std::size_t j = 0; j < k; ++j) {
            const std::string where = lines.empty() ? "" : " (line " + std::to_string(lines[j]) + ")";
            if (names[j] == names[k]) {
                add(Severity::Warning, list, line,
                    std::string("The list names the ") + kind + " " + quoted(names[k]) + " again" + where + ".");
                return false;
            }
            if (lookAlike(names[j], names[k]))
                add(Severity::Warning, list, line,
                    std::string("The ") + kind + " name " + quoted(names[k]) + " differs from " + quoted(names[j]) +
                        where +
                        " only in letter case or by blanks at either end; learners cannot tell them apart, "
                        "and some file systems cannot either.");
        }
        return true;
    }

    void checkModule(int index, const std::string& modulesPath, int line) {
        const std::string& module = modules_[static_cast<std::size_t>(index)];
        std::string listPath;
        try {
            requireSafeNames(place_, module);
            listPath = unitListPath(place_, module);
        } catch (const ProgramError& e) {
            addAt(e, modulesPath, line);
            return;
        }
        const std::string moduleFolder = place_.path(module);
        if (!disk_.entryExists(moduleFolder)) {
            add(Severity::Error, modulesPath, line,
                "The module folder " + quoted(shown(moduleFolder)) + " does not exist.", listPath);
            return;
        }

        struct Unit {
            int index;
            std::string name;
            int line;
        };
        std::vector<Unit> units;
        KeptProblems problems(
            [&](const ProgramError& e, Severity s) {
                if (s == Severity::Error) addAt(e, modulesPath, line);
                else addBeside(e, s);
            },
            options_.willEncrypt);
        try {
            // The practice screen's reading; an error that names no file is the list's, as the
            // screen has it.
            readUnitList(disk_, place_, module, problems, [&](int i, const std::string& name, int at) {
                // A unit told again (the list turned out to be Windows-1252) takes its new text.
                if (i < static_cast<int>(units.size())) units[static_cast<std::size_t>(i)] = {i, name, at};
                else units.push_back({i, name, at});
            });
        } catch (const ProgramError& e) {
            addAt(e.file().empty() ? ProgramError::content(listPath, 0, e.description()) : e, modulesPath, line);
            addCipherNote();
            return;
        }
        addCipherNote();
        checkSpeechFile(module);

        std::vector<std::string> names;
        std::vector<int> lines;
        for (const Unit& u : units) {
            names.push_back(u.name);
            lines.push_back(u.line);
        }
        std::vector<std::string> files;
        try {
            files = disk_.listFiles(moduleFolder, place_.unitext);
        } catch (const ProgramError&) {
        }
        std::set<std::string> listed;
        for (std::size_t k = 0; k < units.size(); ++k) {
            ++report_.units;
            listed.insert(units[k].name + place_.unitext);
            if (!lookAlikeOf(names, k, listPath, units[k].line, "unit", lines)) continue;
            warnOfListLookAlike(units[k].name, listPath, units[k].line);
            checkUnit(UnitName{module, units[k].name}, listPath, units[k].line, files);
        }
        // The names beyond the 24th are the list's too: the error at the 25th line says the drill
        // does not show them, and their files are no strays.
        try {
            for (const std::string& name : readUnitListFile(disk_, folder_, module, place_.encrypted, place_.key).names)
                listed.insert(name + place_.unitext);
        } catch (const ProgramError&) {
            // A list the tool cannot read whole: the reader has told why.
        }
        for (const std::string& file : files) {
            if (file == kUnitListStem + place_.unitext || file == kSpeechFile || listed.count(file)) continue;
            std::string hint;
            for (const std::string& name : names)
                if (lookAlike(name + place_.unitext, file))
                    hint = " The list names " + quoted(name) + ", which differs from it only in letter case or blanks.";
            add(Severity::Warning, joinPath(moduleFolder, file), 0,
                "No unit list names this unit file, so the drill never shows it." + hint);
        }
    }

    // The module's voice: a locale name that no voice can have is told; the drill reads aloud in
    // the desktop's language then.
    void checkSpeechFile(const std::string& module) {
        const std::string path = speechFilePath(place_, module);
        std::string name;
        try {
            name = readSpeechLocale(disk_, path);
        } catch (const ProgramError& e) {
            add(Severity::Warning, path, 0, "The file cannot be read: " + e.description());
            return;
        }
        if (name.empty()) {
            if (disk_.fileExists(path))
                add(Severity::Warning, path, 1,
                    "The file names no locale; the questions are read aloud in the desktop's language.");
            return;
        }
        if (!knownLocaleName(name))
            add(Severity::Warning, path, 1,
                "The locale name " + quoted(name) +
                    " is unknown (a locale name is like \"fr_FR\"); the questions are read aloud in the desktop's "
                    "language.");
    }

    // "units" itself is refused by the readers; "Units" is a unit of its own only where the file
    // system tells letter case apart.
    void warnOfListLookAlike(const std::string& name, const std::string& listPath, int line) {
        if (!lookAlike(name, kUnitListStem) || name.find(' ') != std::string::npos) return;
        add(Severity::Warning, listPath, line,
            "The unit name " + quoted(name) + " differs from the unit list's own name " + quoted(kUnitListStem) +
                " only in letter case; on a file system that ignores letter case, as FAT on a USB stick does, its "
                "unit file is the unit list itself.");
    }

    void checkUnit(const UnitName& unit, const std::string& listPath, int line, const std::vector<std::string>& files) {
        const std::string unitFile = unitFilePath(place_, unit);
        const std::string fileName = unit.unit + place_.unitext;
        std::string hint;
        if (std::find(files.begin(), files.end(), fileName) == files.end())
            for (const std::string& file : files)
                if (lookAlike(file, fileName))
                    hint = " (There is " + quoted(file) + ", which differs only in letter case or blanks.)";
        KeptProblems problems(
            [&](const ProgramError& e, Severity s) {
                if (s == Severity::Error) addAt(e, listPath, line, e.line() == 0 ? hint : "");
                else addBeside(e, s);
            },
            options_.willEncrypt);
        try {
            countUnit(disk_, place_, unit, deck_, problems);
            // The unit start reads the removal list next, by a name the two names make: neither
            // may lead out of the data folder, and together they must fit a folder entry.
            if (problems.errors() == 0) {
                requireSafeNames(place_, unit.module, unit.unit);
                requireFileNameLength(unit.module + unit.unit + ".skp", unitListPath(place_, unit.module));
            }
        } catch (const ProgramError& e) {
            // An error that names no file is the unit file's, as the drill window has it.
            problems.error(e.file().empty() ? ProgramError::content(unitFile, 0, e.description()) : e);
        }
        addCipherNote();
        if (problems.errors() == 0) report_.frames += deck_.framecount;
    }

    Disk& disk_;
    std::string folder_;
    CheckOptions options_;
    ContentPlace place_;
    std::vector<std::string> modules_;  // as the module screen's buttons show them
    CipherNotes cipherNotes_;
    UnitDeck deck_;  // the counting pass only: no rows
    CheckReport report_;
};

}  // namespace

int CheckReport::errors() const { return countOf(problems, Severity::Error); }
int CheckReport::warnings() const { return countOf(problems, Severity::Warning); }
int CheckReport::notes() const { return countOf(problems, Severity::Note); }

CheckReport checkContent(Disk& disk, const std::string& key, const std::string& folder, const CheckOptions& options) {
    return Checker(disk, key, folder, options).run();
}

std::string reportText(const CheckReport& report) {
    std::string text;
    for (const CheckProblem& p : report.problems) {
        text += p.file;
        if (p.line > 0) text += ":" + std::to_string(p.line);
        text += p.severity == Severity::Error     ? ": error: "
                : p.severity == Severity::Warning ? ": warning: "
                                                  : ": note: ";
        text += p.what + "\n";
    }
    text += counted(report.modules, "module", "modules") + ", " + counted(report.units, "unit", "units") + ", " +
            counted(report.frames, "frame", "frames") + ", " + counted(report.errors(), "error", "errors") + ", " +
            counted(report.warnings(), "warning", "warnings");
    if (report.notesAsked) text += ", " + counted(report.notes(), "note", "notes");
    return text + "\n";
}
