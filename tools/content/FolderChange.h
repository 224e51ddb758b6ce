#pragma once
#include <optional>
#include <string>
#include <vector>

class Disk;

// Changes to the files of a content folder that happen whole or not at all. The steps run in
// order, each file written whole (new file and rename); when a step fails, the steps before it
// are undone, the last first, and the failure is thrown. A folder made by a step stays: the disk
// has no way to remove one, and an empty folder changes nothing the programs read.
class FolderChange {
public:
    void createFolder(const std::string& path);
    // A file written with these lines; before is what it held, nothing when it is new.
    void write(const std::string& path, std::vector<std::string> lines,
               std::optional<std::vector<std::string>> before = std::nullopt);
    // A file removed, which held these lines.
    void remove(const std::string& path, std::vector<std::string> before);

    bool empty() const { return steps_.empty(); }
    // Runs the steps. An undo that fails too is named in the error thrown, with what it left.
    void apply(Disk& disk) const;

private:
    enum class Kind { CreateFolder, Write, Remove };
    struct Step {
        Kind kind;
        std::string path;
        std::vector<std::string> lines;
        std::optional<std::vector<std::string>> before;
    };
    static void run(Disk& disk, const Step& step);
    static void undo(Disk& disk, const Step& step);

    std::vector<Step> steps_;
};
