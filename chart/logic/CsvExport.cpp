#include "chart/logic/CsvExport.h"

#include <cmath>

#include "chart/logic/Calendar.h"
#include "chart/logic/Runs.h"
#include "files/NumberForms.h"

namespace chart {

std::string csvOf(const std::vector<RunRecord>& runs, const std::set<int>& flaggedDays) {
    std::string out = "Date,Corrects,Incorrects,Minutes,Decision\r\n";
    for (const RunRecord& r : runs) {
        const int day = dayOf(r);
        out += isoDate(day);
        out += ',' + std::to_string(std::llround(r.rightPerMinute * r.minutes));
        out += ',' + std::to_string(std::llround(r.wrongPerMinute * r.minutes));
        out += ',' + minutesBoxNumber(r.minutes);
        out += flaggedDays.count(day) ? ",due\r\n" : ",\r\n";
    }
    return out;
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
