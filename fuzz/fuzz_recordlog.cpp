// The chart's reader of a record log, plain and enciphered, with and without the module and unit
// names of a content folder: never a crash, every line a run or skipped, every run a real day
// and time and its names UTF-8 text.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/logic/RecordParse.h"
#include "files/LineCipher.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextCode.h"

namespace {

bool isUtf8(const std::string& text) {
    TextRule rule;
    rule.see(text);
    return rule.validUtf8();
}

void requireSound(const chart::LogData& data) {
    require(data.runs.size() + data.skipped == data.lines, "every line looked at is a run or skipped");
    require(data.skippedLines.size() <= data.skipped, "no more skipped line numbers than lines skipped");
    for (const chart::RunRecord& r : data.runs) {
        require(r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= 31, "a run has a real date");
        require(r.secondOfDay >= 0 && r.secondOfDay < 24 * 3600, "a run has a real time of day");
        require(std::isfinite(r.rightPerMinute) && std::isfinite(r.wrongPerMinute) &&
                    std::isfinite(r.removedPerMinute) && std::isfinite(r.minutes),
                "a run's figures are numbers");
        require(isUtf8(r.user) && isUtf8(r.weekday) && isUtf8(r.module) && isUtf8(r.unit), "a run's names are text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the names known: none, or modules and units with hyphens.
    chart::KnownNames known;
    if (data[0] & 1) {
        known.unitsOf["Grammar"] = {"Commas", "Unit-1"};
        known.unitsOf["Maths-2"] = {"Times-tables"};
        known.unitsOf["Empty"] = {};
    }
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    requireSound(chart::readPlainLog(bytes, known));
    requireSound(chart::readEncipheredLog(bytes, "VTR", known));
    // A log the program itself enciphered reads as the plain one does.
    if (bytes.size() < 4096 && bytes.find_first_of("\r\n") == std::string_view::npos) {
        std::string line(bytes);
        auto plain = chart::readPlainLog(line, known);
        auto enciphered = chart::readEncipheredLog(encryptline(line, "VTR") + "\r\n", "VTR", known);
        require(plain.runs.size() == enciphered.runs.size(), "a line reads the same plain and enciphered");
    }
    return 0;
}
