#pragma once
#include <string>
#include <vector>

#include "chart/logic/Runs.h"

namespace chart::testing {

// A record log of five weeks of practice as the drill program writes it: learner "Mary-Jane",
// module Grammar, unit Commas, one to three one-minute runs on weekdays. The best run of each
// day grows by x1.5 a week in right answers and falls by /1.5 a week in wrong ones. A torn line
// (its line end lost, the next record glued on) sits in week three. After it come ten days of
// module Maths, unit Times-tables.
std::string sampleRecordLog();

// The record line the drill program writes for a run.
std::string recordLine(const std::string& user, int dayNumber, int secondOfDay, const std::string& module,
                       const std::string& unit, int framesLeft, int right, int wrong, int removed, int seconds);

// A day's best run with these rates, as the chart gets it.
DayPoint dayPoint(int day, double right, double wrong, double minutes = 1);

// The record log of one learner's one-minute runs, one a day from firstDay on: right and wrong
// answers of each day as given.
struct DayCounts {
    int right = 0, wrong = 0;
};
std::string dailyLog(const std::string& user, const std::string& module, const std::string& unit, int firstDay,
                     const std::vector<DayCounts>& days);

// A learner's record log and chart notes for a chart that calls for a decision: learner "Sam",
// module Reading, unit Sight-words, one-minute runs on weekdays from Nov 2, 2026. Two weeks of
// baseline (flagged on Nov 10, its third day running below its line of progress), then the phase
// "Timed practice" from Nov 16 and the aim 40 by Dec 11; the last three days (Nov 30 to Dec 2)
// fall below the new line, so Dec 2 is flagged and a decision is due.
std::string decideRecordLog();
std::string decideChartNotes();
inline constexpr const char* kDecideModule = "Reading";
inline constexpr const char* kDecideUnit = "Sight-words";

inline constexpr double kSampleRightFactor = 1.5;
inline constexpr double kSampleWrongFactor = 1 / 1.5;

}  // namespace chart::testing
