#pragma once
#include <optional>
#include <string>

#include "chart/logic/RecordParse.h"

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
};

// Reads modules.txt (the switch line "ENCRYPT" in any letter case enciphers the content) and
// each module's units.txt or units.enc, each file made text by the text rule.
ContentInfo readContent(const std::string& folder, const std::string& key);

// The unit's aim: the leading number of line 1 of its unit file. Nothing when the file cannot
// be read; 0 when the line holds no number.
std::optional<double> aimOf(const ContentInfo& content, const std::string& module, const std::string& unit,
                            const std::string& key);

}  // namespace chart
