#pragma once
#include <optional>
#include <string>
#include <vector>

#include "files/FileLines.h"

class Disk;

// Changes to the files of a content folder that happen whole or not at all. The steps run in
// order, each file written whole (new file and rename); when a step fails, the steps before it
// are undone, the last first, and the failure is thrown. A folder made by a step stays: the disk
// has no way to remove one, and an empty folder changes nothing the programs read.
//
// Before the first file changes, what undoes the change is written to a hidden file in the
// content folder (every file's lines before it, or that it was not there), and removed once the
// change is done or undone. A run ended midway (killed) leaves it behind, and
// the next run undoes the change from it (undoCutOffChange).
class FolderChange {
public:
    // The changes to a content folder: every path lies in it.
    explicit FolderChange(std::string contentFolder) : root_(std::move(contentFolder)) {}

    void createFolder(const std::string& path);
    // A file written with these lines and line ends; before is what it held, nothing when it is
    // new, and beforeEnd the ends it had, which an undo puts back.
    void write(const std::string& path, std::vector<std::string> lines,
               std::optional<std::vector<std::string>> before = std::nullopt, LineEnd end = LineEnd::CrLf,
               LineEnd beforeEnd = LineEnd::CrLf);
    // A file removed, which held these lines with these ends.
    void remove(const std::string& path, std::vector<std::string> before, LineEnd beforeEnd = LineEnd::CrLf);

    bool empty() const { return steps_.empty(); }
    // Runs the steps. An undo that fails too is named in the error thrown, with what it left;
    // the record of the change then stays for the next run to finish the undo.
    void apply(Disk& disk) const;

private:
    enum class Kind { CreateFolder, Write, Remove };
    struct Step {
        Kind kind;
        std::string path;
        std::vector<std::string> lines;
        std::optional<std::vector<std::string>> before;
        LineEnd end = LineEnd::CrLf;
        LineEnd beforeEnd = LineEnd::CrLf;
    };
    static void run(Disk& disk, const Step& step);
    static void undo(Disk& disk, const Step& step);
    std::vector<std::string> undoRecord() const;

    std::string root_;
    std::vector<Step> steps_;
};

// The hidden file in a content folder that records how to undo a change under way.
std::string undoRecordPath(const std::string& contentFolder);

// Undoes the change a run ended midway left recorded in the content folder, the last step
// first, and removes the new files its replacements left; then the record goes. False when no
// change was left. A record that cannot be read is a content error naming it; a failure leaves
// the record for another try.
bool undoCutOffChange(Disk& disk, const std::string& contentFolder);
