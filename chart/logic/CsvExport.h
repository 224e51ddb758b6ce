#pragma once
#include <set>
#include <string>
#include <vector>

#include "chart/logic/RecordParse.h"

namespace chart {

// One row per run, in the order given: Date (YYYY-MM-DD), Corrects, Incorrects, Minutes and
// Decision ("due" on the days in flaggedDays, day numbers). Counts are the rates times the
// minutes, rounded to whole numbers; lines end with CR LF.
std::string csvOf(const std::vector<RunRecord>& runs, const std::set<int>& flaggedDays = {});
// Its header line, and one row of it added to out, for a table written a piece at a time.
inline constexpr const char* kRunsCsvHeader = "Date,Corrects,Incorrects,Minutes,Decision\r\n";
void addCsvRow(std::string& out, int day, double rightPerMinute, double wrongPerMinute, double minutes, bool due);

// A field as CSV holds it: quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text);
// The field in quotes, a quote inside doubled.
std::string csvQuoted(const std::string& text);

}  // namespace chart
