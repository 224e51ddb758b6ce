#pragma once
#include <string>
#include <vector>

#include "chart/logic/RecordParse.h"

namespace chart {

// One row per run, in the order given: Date (YYYY-MM-DD), Corrects, Incorrects, Minutes.
// Counts are the rates times the minutes, rounded to whole numbers; lines end with CR LF.
std::string csvOf(const std::vector<RunRecord>& runs);

}  // namespace chart
