#pragma once
#include <optional>
#include <string>

#include "chart/logic/Content.h"
#include "chart/logic/Facts.h"
#include "chart/logic/Notes.h"
#include "chart/logic/RecordParse.h"

namespace chart {

// The record log of a data folder, read once.
struct LoadedLog {
    std::string path;  // the file read
    bool enciphered = false;
    LogData data;
    std::string problem;  // empty when a log was read
    NotesFile notes;      // chart.txt beside the log
};

// Reads dataFolder/data/record.txt, or dataFolder/data/record.enc (deciphered with key) when
// there is no plain log or preferEnciphered is set, and the chart notes beside it. A folder that
// holds record.txt itself is taken as the data subfolder.
LoadedLog loadLog(const std::string& dataFolder, bool preferEnciphered, const std::string& key,
                  const KnownNames& known);

// "record.txt: 120 runs in 123 lines, 3 lines skipped (not a record line: 4 9 17)", and what of
// the chart notes did not read.
std::string statusLine(const LoadedLog& log);

// Everything the chart of one pair needs.
ChartInput chartInputFor(const LoadedLog& log, const Pair& pair, const std::optional<ContentInfo>& content,
                         const std::string& key, int fitDays);

// The CSV of one pair: every run, or the best run of each day; flagged days say "due".
std::string chartCsv(const ChartInput& input, const std::vector<RunRecord>& runs, bool bestOfDay);

}  // namespace chart
