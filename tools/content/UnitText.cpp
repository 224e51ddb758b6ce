/*
 * Converts a unit between its structured form and the flat lines of its file, and sets or looks up
 * the norand and noskip markers. unitLines and unitOfLines mirror each other, so a change of
 * layout has to be made in both.
 */
#include "tools/content/UnitText.h"

bool isMarkerWord(const std::string& line) { return line == "id" || line == "norand" || line == "noskip"; }

std::vector<std::string> unitLines(const UnitText& unit) {
    std::vector<std::string> lines{unit.aim, unit.opening};
    for (const auto& frame : unit.frames) {
        lines.insert(lines.end(), frame.question.begin(), frame.question.end());
        lines.push_back("ans");
        lines.insert(lines.end(), frame.answer.begin(), frame.answer.end());
        lines.push_back(frame.marker);
    }
    return lines;
}

UnitText unitOfLines(const std::vector<std::string>& lines) {
    UnitText unit;
    if (!lines.empty()) unit.aim = lines[0];
    if (lines.size() > 1) unit.opening = lines[1];
    std::size_t i = 2;
    while (i < lines.size()) {
        UnitFrame frame;
        while (i < lines.size() && lines[i] != "ans") frame.question.push_back(lines[i++]);
        // Steps over ans. If ans is missing, i passes the end and the tests below stop, leaving an
        // empty answer and the default marker.
        ++i;
        while (i < lines.size() && !isMarkerWord(lines[i])) frame.answer.push_back(lines[i++]);
        if (i < lines.size()) frame.marker = lines[i++];
        unit.frames.push_back(std::move(frame));
    }
    return unit;
}

void setSwitches(UnitText& unit, bool norand, bool noskip) {
    unit.opening = norand ? "norand" : "id";
    // Overwrites all earlier markers first, so switches from a previous call do not linger.
    // Without frames noskip has no place to go and is dropped.
    for (auto& frame : unit.frames) frame.marker = "id";
    if (noskip && !unit.frames.empty()) unit.frames.back().marker = "noskip";
}

bool keepsFileOrder(const UnitText& unit) {
    if (unit.opening == "norand") return true;
    // Looks at every frame, since a unit read from a file may carry the marker on any of them, not
    // just where setSwitches puts it.
    for (const auto& frame : unit.frames)
        if (frame.marker == "norand") return true;
    return false;
}

bool hidesRemove(const UnitText& unit) {
    if (unit.opening == "noskip") return true;
    for (const auto& frame : unit.frames)
        if (frame.marker == "noskip") return true;
    return false;
}
