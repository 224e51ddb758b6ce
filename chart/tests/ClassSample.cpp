/*
 * Generates class folders for tests together with the rows the class view should give for them.
 * Each learner's index picks the subfolder, the start day, the pattern of practice and whether the
 * log is enciphered, so the same arguments give the same files. Daily counts are built first,
 * turned into log text, and written with an aim note where the pattern has one. The expected row
 * is recorded beside the counts that lead to it, so a change to a pattern must keep its row's
 * flags true.
 */
#include "ClassSample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SampleLog.h"
#include "chart/logic/Calendar.h"
#include "files/LineCipher.h"

namespace chart::testing {
namespace {

void write(const std::filesystem::path& path, const std::string& bytes) {
    // An ofstream creates no folders, so the parents must exist before it opens the file.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Enciphers each line on its own and leaves the line ends plain. plain must end in "\r\n", as the
// next line is taken to start two bytes after each one found.
std::string enciphered(const std::string& plain, const std::string& key) {
    std::string out;
    for (std::size_t start = 0; start < plain.size();) {
        std::size_t end = plain.find("\r\n", start);
        out += encryptline(plain.substr(start, end - start), key) + "\r\n";
        start = end + 2;
    }
    return out;
}

// Right answers that grow by weekly a week from start, day by day; wrong ones from 6 falling by
// a third of that.
std::vector<DayCounts> growing(double start, double weekly, int days) {
    // growing(12, 1.5, 20) gives 12 right on day 0, 18 on day 7 and 27 on day 14, while the wrong
    // ones go from 6 to 5 by day 14.
    std::vector<DayCounts> counts;
    for (int d = 0; d < days; ++d)
        counts.push_back({static_cast<int>(std::lround(start * std::pow(weekly, d / 7.0))),
                          static_cast<int>(std::lround(6 / std::pow(weekly, d / 21.0)))});
    return counts;
}

}  // namespace

std::vector<ExpectedRow> writeClassFolder(const std::string& folder, int learners, const std::string& key,
                                          const std::vector<std::string>& names) {
    std::vector<ExpectedRow> rows;
    const int firstMonday = dayNumber(2026, 9, 7);
    for (int i = 0; i < learners; ++i) {
        char numbered[32];
        // Two digits keep name order the same as number order up to 99; "Learner 2" would sort
        // after "Learner 10".
        std::snprintf(numbered, sizeof numbered, "Learner %02d", i + 1);
        const std::string name =
            static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : numbered;
        const std::string relative = std::string(i % 2 ? "4b/" : "4a/") + name;
        // Spreads the first days over the whole week, Monday to Sunday.
        const int start = firstMonday + i % 7;
        std::string log, notes;
        auto aimNote = [&](const char* unit, double rate, int day) {
            char rateText[32];
            // %g writes 60 as "60", without trailing zeros.
            std::snprintf(rateText, sizeof rateText, "%g", rate);
            notes += std::string("aim\tReading\t") + unit + "\t" + rateText + "\t" + isoDate(day) + "\r\n";
        };
        switch (i % 5) {
            case 0: {  // x1.5 a week, above the line from 12 to 60 in six weeks (x1.31 a week)
                auto days = growing(12, 1.5, 20);
                log = dailyLog(name, "Reading", "Words", start, days);
                aimNote("Words", 60, start + 42);
                rows.push_back({relative, "Reading", "Words", days.size(), false, false});
                break;
            }
            case 1: {  // the same, then three days at half the line
                auto days = growing(12, 1.5, 20);
                // On these days the line has risen to about 23 to 25, so 10 is less than half of
                // it.
                for (int d = 17; d < 20; ++d) days[static_cast<std::size_t>(d)].right = 10;
                log = dailyLog(name, "Reading", "Words", start, days);
                aimNote("Words", 60, start + 42);
                rows.push_back({relative, "Reading", "Words", days.size(), true, false});
                break;
            }
            case 2: {  // flat for two weeks, no aim date: under x1.25
                std::vector<DayCounts> days;
                // The counts go round 15, 16, 17, so they show no real growth.
                for (int d = 0; d < 14; ++d) days.push_back({15 + d % 3, 4});
                log = dailyLog(name, "Maths", "Facts", start, days);
                rows.push_back({relative, "Maths", "Facts", days.size(), true, false});
                break;
            }
            case 3: {  // up to the aim of 30 and over it
                // The right answers round to 29 on day 13 and 31 on day 14, so days 14 to 17 are
                // over the aim of 30.
                auto days = growing(12, 1.6, 18);
                log = dailyLog(name, "Reading", "Words", start, days);
                aimNote("Words", 30, start + 28);
                rows.push_back({relative, "Reading", "Words", days.size(), false, true});
                break;
            }
            default: {  // two units: fast growth, and three days only
                // The facts start the day after the last words day, which keeps the log in time
                // order.
                auto words = growing(8, 1.5, 15), facts = growing(20, 1.0, 3);
                log = dailyLog(name, "Reading", "Words", start, words) +
                      dailyLog(name, "Maths", "Facts", start + 15, facts);
                // Both rows share one folder, and the stable sort below compares folders only, so
                // the order of these two pushes is the order expected of the class view.
                rows.push_back({relative, "Reading", "Words", words.size(), false, false});
                rows.push_back({relative, "Maths", "Facts", facts.size(), false, false});
                break;
            }
        }
        const std::filesystem::path data = std::filesystem::path(folder) / relative / "data";
        // As 5 and 6 share no factor, 30 learners give one enciphered log for each of the five
        // patterns.
        if (i % 6 == 5) write(data / "record.enc", enciphered(log, key));
        else write(data / "record.txt", log);
        // Patterns without an aim get no chart.txt at all.
        if (!notes.empty()) write(data / "chart.txt", notes);
    }
    // The class view lists folders in name order: 4a before 4b.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ExpectedRow& a, const ExpectedRow& b) { return a.folder < b.folder; });
    return rows;
}

}  // namespace chart::testing
