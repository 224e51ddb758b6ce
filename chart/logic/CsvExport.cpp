/*
 * Builds CSV text by appending to one string, so a table made whole by csvOf and one written in
 * pieces through addCsvRow have the same rows; csvField passes on to csvQuoted just the text that
 * needs quotes.
 */
#include "chart/logic/CsvExport.h"

#include <cmath>

#include "chart/logic/Calendar.h"
#include "chart/logic/Runs.h"
#include "files/NumberForms.h"

namespace chart {

std::string csvOf(const std::vector<RunRecord>& runs, const std::set<int>& flaggedDays) {
    std::string out = kRunsCsvHeader;
    for (const RunRecord& r : runs) {
        const int day = dayOf(r);
        addCsvRow(out, day, r.rightPerMinute, r.wrongPerMinute, r.minutes, flaggedDays.count(day) > 0);
    }
    return out;
}

void addCsvRow(std::string& out, int day, double rightPerMinute, double wrongPerMinute, double minutes, bool due) {
    out += isoDate(day);
    // A rate rounded to two decimals still gives its whole count back: 10 right in 3 minutes is
    // 3.33 a minute, and 3.33 * 3 = 9.99 rounds to 10.
    out += ',' + std::to_string(std::llround(rightPerMinute * minutes));
    out += ',' + std::to_string(std::llround(wrongPerMinute * minutes));
    out += ',' + minutesBoxNumber(minutes);
    out += due ? ",due\r\n" : ",\r\n";
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    return csvQuoted(text);
}

std::string csvQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace chart
