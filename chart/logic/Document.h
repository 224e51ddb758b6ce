#pragma once
#include <optional>
#include <string>

#include "chart/logic/Content.h"
#include "chart/logic/RecordParse.h"
#include "chart/logic/Scene.h"

namespace chart {

// The record log of a data folder, read once.
struct LoadedLog {
    std::string path;  // the file read
    bool enciphered = false;
    LogData data;
    std::string problem;  // empty when a log was read
};

// Reads dataFolder/data/record.txt, or dataFolder/data/record.enc (deciphered with key) when
// there is no plain log or preferEnciphered is set. A folder that holds record.txt itself is
// taken as the data subfolder.
LoadedLog loadLog(const std::string& dataFolder, bool preferEnciphered, const std::string& key,
                  const KnownNames& known);

// "record.txt: 120 runs in 123 lines, 3 lines skipped (4, 9, 17)".
std::string statusLine(const LoadedLog& log);

// Everything the chart of one pair needs.
ChartInput chartInputFor(const LoadedLog& log, const Pair& pair, const std::optional<ContentInfo>& content,
                         const std::string& key, int fitDays);

}  // namespace chart
