#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "chart/logic/Content.h"
#include "chart/logic/Facts.h"
#include "chart/logic/Notes.h"
#include "chart/logic/RecordParse.h"
#include "chart/logic/Runs.h"

namespace chart {

// The record log of a data folder, read once as a stream: what the chart shows of it, not its runs.
struct LoadedLog {
    std::string path;  // the file read
    bool enciphered = false;
    LogSummary data;
    std::string problem;  // empty when a log was read
    NotesFile notes;      // chart.txt beside the log
    // How it was read, for reading its runs again the same way (the CSV of every run). A second
    // reading stops at the length read, so runs the drill program adds meanwhile stay out of it.
    std::string key;
    KnownNames known;
    std::uint64_t length = 0;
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

// Writes the CSV of one pair to out: every run, or the best run of each day; flagged days say
// "due". Every run is read again from the log, in one pass when the pair's runs lie in time
// order there, else in passes of at most rowsAPass runs (whole days; more for a day with more).
// False when the log cannot be read again, or holds other runs than at its opening, or out fails.
inline constexpr std::size_t kCsvRowsAPass = std::size_t(1) << 21;
bool writeChartCsv(const LoadedLog& log, const ChartInput& input, bool bestOfDay, std::ostream& out,
                   std::size_t rowsAPass = kCsvRowsAPass);

}  // namespace chart
