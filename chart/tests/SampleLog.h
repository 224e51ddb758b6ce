#pragma once
#include <string>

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

inline constexpr double kSampleRightFactor = 1.5;
inline constexpr double kSampleWrongFactor = 1 / 1.5;

}  // namespace chart::testing
