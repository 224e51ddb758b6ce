#include "tools/content/FolderChange.h"

#include <charconv>

#include "files/FileLines.h"
#include "files/SafeNames.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentFolder.h"

namespace {

// The record: a title line, then for every file the change touches, in the order of the steps,
// "file" and its path in the content folder, and "none" when it was not there or "lines" and
// how many (and " lf" when its lines ended in LF alone), followed by its lines; "end" last, so
// that a record cut short is known as one.
constexpr const char* kRecordName = ".vantaro-content-undo.txt";
constexpr const char* kTitle = "vantaro-content: how to undo a change under way";

struct Before {
    std::string path;
    std::optional<std::vector<std::string>> lines;
    LineEnd end = LineEnd::CrLf;
};

// A path that does not begin with the folder's prefix comes back unchanged.
std::string inFolder(const std::string& root, const std::string& path) {
    const std::string prefix = joinPath(root, "");
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

// A path the record may name: modules.txt, or a list or unit file in a module's folder. Nothing
// else, so that a record planted in a folder cannot reach outside it or other files in it.
bool isContentFile(const std::string& path) {
    // The path is split at its first slash, and both parts must be safe names. The size test asks
    // for something before the extension, so a file called just ".txt" is refused.
    if (path == "modules.txt") return true;
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) return false;
    const std::string module = path.substr(0, slash);
    const std::string file = path.substr(slash + 1);
    const auto endsWith = [&](const char* ext) {
        return file.size() > 4 && file.compare(file.size() - 4, 4, ext) == 0;
    };
    return isSafeName(module) && isSafeName(file) && (endsWith(".txt") || endsWith(".enc"));
}

ProgramError unreadable(const std::string& record, int line) {
    return ProgramError::content(record, line,
                                 "This record of a change that vantaro-content did not finish cannot be read; "
                                 "check the folder and remove the record.");
}

std::vector<Before> readRecord(Disk& disk, const std::string& root, const std::string& record) {
    const std::vector<std::string> lines = readFileLines(disk, record);
    std::vector<Before> files;
    std::size_t i = 0;
    auto at = [&] { return static_cast<int>(i + 1); };
    if (lines.empty() || lines[0] != kTitle) throw unreadable(record, 1);
    for (i = 1; i < lines.size() && lines[i] != "end";) {
        if (lines[i].rfind("file ", 0) != 0 || !isContentFile(lines[i].substr(5)) || i + 1 >= lines.size())
            throw unreadable(record, at());
        Before b{joinPath(root, lines[i].substr(5)), std::nullopt};
        const std::string& form = lines[++i];
        ++i;
        if (form.rfind("lines ", 0) == 0) {
            std::size_t count = 0;
            const char* first = form.data() + 6;
            const char* last = form.data() + form.size();
            if (form.size() > 9 && form.compare(form.size() - 3, 3, " lf") == 0) {
                b.end = LineEnd::Lf;
                last -= 3;
            }
            const auto [end, err] = std::from_chars(first, last, count);
            if (err != std::errc() || end != last || count > lines.size() - i) throw unreadable(record, at() - 1);
            b.lines.emplace(lines.begin() + static_cast<std::ptrdiff_t>(i),
                            lines.begin() + static_cast<std::ptrdiff_t>(i + count));
            i += count;
        } else if (form != "none") {
            throw unreadable(record, at() - 1);
        }
        files.push_back(std::move(b));
    }
    if (i + 1 != lines.size()) throw unreadable(record, i < lines.size() ? at() : static_cast<int>(lines.size()));
    return files;
}

}  // namespace

std::string undoRecordPath(const std::string& contentFolder) { return joinPath(contentFolder, kRecordName); }

void FolderChange::createFolder(const std::string& path) { steps_.push_back({Kind::CreateFolder, path, {}, {}}); }

void FolderChange::write(const std::string& path, std::vector<std::string> lines,
                         std::optional<std::vector<std::string>> before, LineEnd end, LineEnd beforeEnd) {
    steps_.push_back({Kind::Write, path, std::move(lines), std::move(before), end, beforeEnd});
}

void FolderChange::remove(const std::string& path, std::vector<std::string> before, LineEnd beforeEnd) {
    steps_.push_back({Kind::Remove, path, {}, std::move(before), LineEnd::CrLf, beforeEnd});
}

void FolderChange::run(Disk& disk, const Step& step) {
    try {
        switch (step.kind) {
            case Kind::CreateFolder:
                disk.createFolder(step.path);
                break;
            case Kind::Write:
                writeFileLines(disk, step.path, step.lines, step.end);
                break;
            case Kind::Remove:
                disk.deleteFile(step.path);
                break;
        }
    } catch (const ProgramError& e) {
        throw aboutFile(e, step.path);
    }
}

void FolderChange::undo(Disk& disk, const Step& step) {
    switch (step.kind) {
        case Kind::CreateFolder:
            break;
        case Kind::Write:
            if (step.before) writeFileLines(disk, step.path, *step.before, step.beforeEnd);
            else disk.deleteFile(step.path);
            break;
        case Kind::Remove:
            writeFileLines(disk, step.path, *step.before, step.beforeEnd);
            break;
    }
}

std::vector<std::string> FolderChange::undoRecord() const {
    std::vector<std::string> record{kTitle};
    for (const Step& step : steps_) {
        if (step.kind == Kind::CreateFolder) continue;
        record.push_back("file " + inFolder(root_, step.path));
        if (!step.before) {
            record.emplace_back("none");
            continue;
        }
        record.push_back("lines " + std::to_string(step.before->size()) + (step.beforeEnd == LineEnd::Lf ? " lf" : ""));
        record.insert(record.end(), step.before->begin(), step.before->end());
    }
    record.emplace_back("end");
    return record;
}

void FolderChange::apply(Disk& disk) const {
    const std::string record = undoRecordPath(root_);
    bool recorded = false;
    // Counts finished steps. When step 2 fails, done is 2 and the undo takes steps 1 and 0; the
    // failed step itself is not undone.
    std::size_t done = 0;
    try {
        for (; done < steps_.size(); ++done) {
            // The folders come first: the record goes into the content folder, which a step may make.
            if (!recorded && steps_[done].kind != Kind::CreateFolder) {
                writeFileLines(disk, record, undoRecord());
                recorded = true;
            }
            run(disk, steps_[done]);
        }
        // Still inside the try: if the record cannot be deleted, done equals the number of steps
        // and the whole change is undone.
        if (recorded) disk.deleteFile(record);
    } catch (const ProgramError& failure) {
        std::string left;
        // Goes on after a failed undo, so that as many files as possible are put back, and gathers
        // what could not be.
        while (done > 0) {
            const Step& step = steps_[--done];
            try {
                undo(disk, step);
            } catch (const ProgramError& e) {
                left += " " + step.path + " could not be put back (" + e.description() + ").";
            }
        }
        if (left.empty()) {
            if (recorded) {
                try {
                    disk.deleteFile(record);
                } catch (const ProgramError&) {
                    // The folder is as it was; undoing it again from the record changes nothing.
                }
            }
            // Passes on the failure that stopped the change, not one met while deleting the
            // record.
            throw;
        }
        throw ProgramError(failure.number(), failure.description() + " Undoing the changes failed too:" + left,
                           failure.file(), failure.line());
    }
}

bool undoCutOffChange(Disk& disk, const std::string& contentFolder) {
    const std::string record = undoRecordPath(contentFolder);
    if (!disk.fileExists(record)) return false;
    const std::vector<Before> files = readRecord(disk, contentFolder, record);
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        try {
            if (it->lines) writeFileLines(disk, it->path, *it->lines, it->end);
            else if (disk.fileExists(it->path)) disk.deleteFile(it->path);
        } catch (const ProgramError& e) {
            throw aboutFile(e, it->path);
        }
    }
    std::vector<std::string> paths{record};
    for (const Before& b : files) paths.push_back(b.path);
    disk.removeLeftReplacements(paths);
    disk.deleteFile(record);
    return true;
}
