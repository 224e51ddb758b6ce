#include "chart/logic/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/ContentPlace.h"
#include "files/ContentProblems.h"
#include "files/FileSteps.h"
#include "files/ModuleList.h"
#include "files/UnitFile.h"
#include "files/UnitList.h"
#include "platform/PosixDisk.h"

namespace chart {
namespace {

// The folder as the readers join names to it: a separator the user typed at its end is no part
// of a name.
ContentPlace placeOf(const std::string& folder, const std::string& key, bool encrypted) {
    std::string base = folder;
    if (!base.empty() && base.back() == '/') base.pop_back();
    return ContentPlace{base, key, encrypted, encrypted ? ".enc" : ".txt"};
}

// A list's first error kept; the chart reads on for the names that can be read.
class FirstErrorKept : public ContentProblems {
public:
    std::optional<ProgramError> first;

protected:
    void onError(const ProgramError& problem) override {
        if (!first) first = problem;
    }
};

}  // namespace

std::optional<std::string> readFileBytes(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

ContentInfo readContent(Disk& disk, const std::string& folder, const std::string& key) {
    ContentInfo info;
    info.folder = folder;
    ContentPlace place = placeOf(folder, key, false);
    const std::string modulesPath = place.path(kModuleListFile);
    ModuleList modules;
    try {
        if (!disk.fileExists(modulesPath)) throw ProgramError::content(modulesPath, 0, "");
        PlainSteps straight;
        ModuleListWatch unwatched;
        modules = readModuleList(disk, place.folder, straight, unwatched);
    } catch (const ProgramError&) {
        info.problem = "cannot read " + modulesPath;
        return info;
    }
    info.encrypted = modules.encrypted;
    place = placeOf(folder, key, modules.encrypted);
    for (const std::string& module : modules.names) {
        std::set<std::string>& units = info.known.unitsOf[module];
        FirstErrorKept problems;
        try {
            for (std::string& name : readUnitList(disk, place, module, problems).names) units.insert(std::move(name));
        } catch (const ProgramError& e) {
            problems.error(e);  // a name that cannot be used, or a list that cannot be read
        }
        if (problems.first) info.listErrors.push_back(*problems.first);
    }
    return info;
}

ContentInfo readContent(const std::string& folder, const std::string& key) {
    PosixDisk disk;
    return readContent(disk, folder, key);
}

ContentPlace contentPlaceOf(const ContentInfo& content, const std::string& key) {
    return placeOf(content.folder, key, content.encrypted);
}

std::optional<double> aimOf(Disk& disk, const ContentInfo& content, const std::string& module, const std::string& unit,
                            const std::string& key) {
    try {
        return readUnitAim(disk, placeOf(content.folder, key, content.encrypted), UnitName{module, unit}).value_or(0.0);
    } catch (const ProgramError&) {
        return std::nullopt;  // no file to read, or a number too large for a double: no aim to draw
    }
}

std::optional<double> aimOf(const ContentInfo& content, const std::string& module, const std::string& unit,
                            const std::string& key) {
    PosixDisk disk;
    return aimOf(disk, content, module, unit, key);
}

}  // namespace chart
