#include "chart/logic/CsvExport.h"

#include <cmath>

#include "chart/logic/Calendar.h"
#include "chart/logic/Runs.h"
#include "files/NumberForms.h"

namespace chart {

std::string csvOf(const std::vector<RunRecord>& runs) {
    std::string out = "Date,Corrects,Incorrects,Minutes\r\n";
    for (const RunRecord& r : runs) {
        out += isoDate(dayOf(r));
        out += ',' + std::to_string(std::llround(r.rightPerMinute * r.minutes));
        out += ',' + std::to_string(std::llround(r.wrongPerMinute * r.minutes));
        out += ',' + minutesBoxNumber(r.minutes);
        out += "\r\n";
    }
    return out;
}

}  // namespace chart
