#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chart/logic/LogLines.h"

namespace chart {

// One drill run as the record log holds it. Texts are UTF-8: each line of the log is read by the
// text rule on its own (the program writes a line in Windows-1252 when it can, else in UTF-8).
struct RunRecord {
    std::string user;
    std::string weekday;
    int year = 0, month = 0, day = 0;
    int secondOfDay = 0;  // hours * 3600 + minutes * 60 + seconds
    std::string module;
    std::string unit;
    int framesLeft = 0;
    double rightPerMinute = 0;
    double wrongPerMinute = 0;
    double removedPerMinute = 0;
    double minutes = 0;
};

// Module and unit names known from a content folder. They settle how a hyphenated
// "module-unit" text is split; without them the first hyphen splits it.
struct KnownNames {
    std::map<std::string, std::set<std::string>> unitsOf;  // module -> its units (may be empty)
    bool empty() const { return unitsOf.empty(); }
};

// Reads one record line, as UTF-8 text. The line is user-weekday-MM-DD-YYYY-HH:MM:SS-module-unit and five
// numbers. The user name is everything before the first weekday/date/time group; the five
// numbers are taken from the end; what lies between is split into module and unit:
//   1. the leftmost split whose module and unit are a known pair,
//   2. else the leftmost split whose module is a known module,
//   3. else the first hyphen.
// Frames remaining may be negative, so "Unit--3" reads as unit "Unit" and -3 unless the
// known names only fit unit "Unit-" and 3. Nothing when the line is not a record line.
std::optional<RunRecord> parseRecordLine(std::string_view line, const KnownNames& known = {});

// What reading a log counted of its lines.
struct LineCounts {
    std::size_t lines = 0;                  // non-empty lines looked at
    std::size_t skipped = 0;                // of those, lines that are no record line
    std::vector<std::size_t> skippedLines;  // line numbers (from 1) of the first skipped lines
};

// The record lines of a whole log file.
struct LogData : LineCounts {
    std::vector<RunRecord> runs;
};

// A plain line longer than this is no record line (the drill program's lines are far shorter): it
// is counted and skipped without being held.
inline constexpr std::size_t kLongestRecordLine = 1 << 20;

// Each run of a log, in log order, as it is read.
using RunSink = std::function<void(RunRecord&&)>;

// Splits a plain log at CR LF, lone CR or lone LF and reads every line (a UTF-8 byte-order mark
// at its start is no part of line 1).
// With holding, lines whose text does not hold it are taken as skipped unread: a second reading
// for the runs of one pair needs only the lines that hold its "module-unit".
LineCounts streamPlainLog(const LogSource& source, const KnownNames& known, const RunSink& sink,
                          std::string_view holding = {});
// Splits an enciphered log at CR LF only (the cipher can turn a character into a lone CR or LF)
// and deciphers each line with key; a piece that does not read is tried again joined to the
// next piece, for a line whose enciphered text held CR LF itself.
LineCounts streamEncipheredLog(const LogSource& source, const std::string& key, const KnownNames& known,
                               const RunSink& sink);

// The same, of a log already in memory, every run kept.
LogData readPlainLog(std::string_view bytes, const KnownNames& known = {});
LogData readEncipheredLog(std::string_view bytes, const std::string& key, const KnownNames& known = {});

}  // namespace chart
