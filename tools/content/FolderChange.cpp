#include "tools/content/FolderChange.h"

#include "files/FileLines.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"

void FolderChange::createFolder(const std::string& path) { steps_.push_back({Kind::CreateFolder, path, {}, {}}); }

void FolderChange::write(const std::string& path, std::vector<std::string> lines,
                         std::optional<std::vector<std::string>> before) {
    steps_.push_back({Kind::Write, path, std::move(lines), std::move(before)});
}

void FolderChange::remove(const std::string& path, std::vector<std::string> before) {
    steps_.push_back({Kind::Remove, path, {}, std::move(before)});
}

void FolderChange::run(Disk& disk, const Step& step) {
    try {
        switch (step.kind) {
            case Kind::CreateFolder:
                disk.createFolder(step.path);
                break;
            case Kind::Write:
                writeFileLines(disk, step.path, step.lines);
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
            if (step.before) writeFileLines(disk, step.path, *step.before);
            else disk.deleteFile(step.path);
            break;
        case Kind::Remove:
            writeFileLines(disk, step.path, *step.before);
            break;
    }
}

void FolderChange::apply(Disk& disk) const {
    std::size_t done = 0;
    try {
        for (; done < steps_.size(); ++done) run(disk, steps_[done]);
    } catch (const ProgramError& failure) {
        std::string left;
        while (done > 0) {
            const Step& step = steps_[--done];
            try {
                undo(disk, step);
            } catch (const ProgramError& e) {
                left += " " + step.path + " could not be put back (" + e.description() + ").";
            }
        }
        if (left.empty()) throw;
        throw ProgramError(failure.number(), failure.description() + " Undoing the changes failed too:" + left,
                           failure.file(), failure.line());
    }
}
