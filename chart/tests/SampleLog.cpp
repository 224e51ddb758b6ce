/*
 * Builds the record logs, chart notes and day points that the chart tests feed on. Both sample
 * logs and dailyLog go through recordLine, which turns the counts of a run into rates and leaves
 * the line end to its caller. Nothing here reads a clock or a random source, so the same call
 * gives the same bytes, which the comparison with the committed fixtures depends on.
 */
#include "SampleLog.h"

#include <cmath>

#include "chart/logic/Calendar.h"
#include "files/NumberForms.h"

namespace chart::testing {
namespace {
std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

// The counts are divided by the run's length: 25 right in 300 seconds is written as 5. seconds
// must therefore be above zero. Inside this function the parameter dayNumber hides the calendar
// function of that name.
std::string recordLine(const std::string& user, int dayNumber, int secondOfDay, const std::string& module,
                       const std::string& unit, int framesLeft, int right, int wrong, int removed, int seconds) {
    static const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    CivilDate c = civilDate(dayNumber);
    double minutes = seconds / 60.0;
    return user + "-" + weekdays[weekdayOf(dayNumber)] + "-" + two(c.month) + "-" + two(c.day) + "-" +
           std::to_string(c.year) + "-" + two(secondOfDay / 3600) + ":" + two(secondOfDay / 60 % 60) + ":" +
           two(secondOfDay % 60) + "-" + module + "-" + unit + "-" + logNumber(framesLeft) + "-" +
           logNumber(roundTwoDecimals(right / minutes)) + "-" + logNumber(roundTwoDecimals(wrong / minutes)) + "-" +
           logNumber(roundTwoDecimals(removed / minutes)) + "-" + logNumber(roundTwoDecimals(minutes));
}

// Takes rates, not counts. The date goes in twice, as the day number and as year, month and day,
// and both must name the same day.
DayPoint dayPoint(int day, double right, double wrong, double minutes) {
    DayPoint p;
    p.day = day;
    p.run.rightPerMinute = right;
    p.run.wrongPerMinute = wrong;
    p.run.minutes = minutes;
    CivilDate c = civilDate(day);
    p.run.year = c.year;
    p.run.month = c.month;
    p.run.day = c.day;
    p.runsThatDay = 1;
    return p;
}

// Element d falls d days after firstDay, weekends included. Runs last 60 seconds, so the counts
// are also the rates. An empty list gives an empty log.
std::string dailyLog(const std::string& user, const std::string& module, const std::string& unit, int firstDay,
                     const std::vector<DayCounts>& days) {
    std::string log;
    for (std::size_t d = 0; d < days.size(); ++d)
        log += recordLine(user, firstDay + static_cast<int>(d), 15 * 3600, module, unit, 50, days[d].right,
                          days[d].wrong, 0, 60) +
               "\r\n";
    return log;
}

std::string decideRecordLog() {
    struct Day {
        int month, day, right, wrong;
    };
    // Ten weekdays of baseline, then thirteen from Nov 16. The flagged days and the decision the
    // tests expect follow from these numbers.
    static const Day days[] = {
        {11, 2, 9, 7},   {11, 3, 10, 6},  {11, 4, 9, 7},   {11, 5, 11, 6},  {11, 6, 10, 6},  {11, 9, 10, 6},
        {11, 10, 11, 5}, {11, 11, 10, 6}, {11, 12, 12, 5}, {11, 13, 11, 5}, {11, 16, 14, 5}, {11, 17, 16, 5},
        {11, 18, 17, 4}, {11, 19, 17, 4}, {11, 20, 18, 4}, {11, 23, 21, 3}, {11, 24, 22, 3}, {11, 25, 22, 3},
        {11, 26, 23, 3}, {11, 27, 24, 2}, {11, 30, 23, 3}, {12, 1, 24, 3},  {12, 2, 25, 3},
    };
    std::string log;
    int framesLeft = 80;
    for (const Day& d : days) {
        int day = dayNumber(2026, d.month, d.day);
        // A weaker warm-up run first, then the day's best.
        log += recordLine("Sam", day, 9 * 3600 + 5 * 60, kDecideModule, kDecideUnit, framesLeft, d.right - 3,
                          d.wrong + 1, 0, 60) +
               "\r\n";
        // The frame count drops before it is written, to match the one frame removed in this run:
        // the first day shows 80, then 79.
        log += recordLine("Sam", day, 9 * 3600 + 20 * 60, kDecideModule, kDecideUnit, --framesLeft, d.right, d.wrong, 1,
                          60) +
               "\r\n";
    }
    return log;
}

// Uses the same module and unit constants as decideRecordLog, so the notes belong to the pair in
// that log.
std::string decideChartNotes() {
    return std::string("phase\t") + kDecideModule + "\t" + kDecideUnit + "\t2026-11-16\tTimed practice\r\n" + "aim\t" +
           kDecideModule + "\t" + kDecideUnit + "\t40\t2026-12-11\r\n";
}

std::string sampleRecordLog() {
    unsigned seed = 12345;
    // Gives 0 to below - 1; below must be above zero. Every draw moves the seed on, so adding,
    // dropping or reordering one changes all later values and the fixture with them. No expression
    // holds two draws, as C++ may evaluate function arguments in any order.
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
    };
    const int start = dayNumber(2026, 10, 5);  // a Monday
    std::string log;
    int framesLeft = 60;
    for (int d = 0; d < 33; ++d) {
        int day = start + d;
        int weekday = weekdayOf(day);
        if (weekday == 0 || weekday == 6 || d == 9 || d == 17) continue;  // weekends and two days missed
        // Growth follows calendar days, missed ones included: day 0 gives 16 right and 12 wrong,
        // day 7 gives 24 and 8.
        int bestRight = static_cast<int>(std::lround(16 * std::pow(kSampleRightFactor, d / 7.0)));
        int bestWrong = static_cast<int>(std::lround(12 * std::pow(kSampleWrongFactor, d / 7.0)));
        int runs = 1 + next(3);
        int best = next(runs);
        for (int r = 0; r < runs; ++r) {
            // Other runs stay at least 2 right answers under the best: with a best of 16 they get
            // 10 to 14.
            int right = r == best ? bestRight : bestRight - 2 - next(std::max(2, bestRight / 3));
            int wrong = r == best ? bestWrong : bestWrong + next(4);
            int removed = next(3) == 0 ? 1 : 0;
            framesLeft -= removed;
            // Runs start 900 seconds apart plus at most 599, so they stay in time order without
            // overlapping.
            std::string line = recordLine("Mary-Jane", day, 16 * 3600 + r * 900 + next(600), "Grammar", "Commas",
                                          framesLeft, std::max(0, right), wrong, removed, 60);
            // Day 15 is a Tuesday with practice; on a skipped day no line would be torn.
            if (d == 15 && r == 0) line = line.substr(0, line.size() - 9);  // the torn line: no line end
            else line += "\r\n";
            log += line;
        }
    }
    const int maths = dayNumber(2026, 11, 9);
    // The step is 2 after each d with remainder 2, so d runs 0, 1, 2, 4, 5, 7, 8, 10, 11.
    for (int d = 0; d < 12; d += 1 + (d % 3 == 2)) {
        int right = 5 + d, wrong = d % 4;
        // Right answers are multiplied by 5 for the five-minute run, so the rate is 5 + d. Wrong
        // ones are not: 3 become 0.6 a minute.
        log += recordLine("Mary-Jane", maths + d, 10 * 3600 + next(3000), "Maths", "Times-tables", 100 - d, right * 5,
                          wrong, 0, 300) +
               "\r\n";
    }
    return log;
}

}  // namespace chart::testing
