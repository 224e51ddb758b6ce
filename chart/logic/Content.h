#pragma once
#include <optional>
#include <string>
#include <vector>

#include "chart/logic/RecordParse.h"
#include "files/ContentPlace.h"
#include "platform/ProgramError.h"

class Disk;

namespace chart {

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> readFileBytes(const std::string& path);

// What a content folder tells the chart: its module and unit names and whether its unit lists
// and unit files are enciphered.
struct ContentInfo {
    std::string folder;
    bool encrypted = false;
    KnownNames known;
    std::string problem;  // empty when modules.txt was read
    // The first error of each list that the drill program refuses, in the order they are read:
    // the units of such a list that could be read are known all the same.
    std::vector<ProgramError> listErrors;
};

// Reads modules.txt (the switch line "ENCRYPT" in any letter case enciphers the content) and
// each module's units.txt or units.enc by the drill program's readers, each file made text by
// the text rule.
ContentInfo readContent(Disk& disk, const std::string& folder, const std::string& key);
ContentInfo readContent(const std::string& folder, const std::string& key);

// Where the readers of files/ find the content's files.
ContentPlace contentPlaceOf(const ContentInfo& content, const std::string& key);

// The unit's aim: the leading number of line 1 of its unit file. Nothing when the file cannot
// be read; 0 when the line holds no number.
std::optional<double> aimOf(Disk& disk, const ContentInfo& content, const std::string& module, const std::string& unit,
                            const std::string& key);
std::optional<double> aimOf(const ContentInfo& content, const std::string& module, const std::string& unit,
                            const std::string& key);

}  // namespace chart
