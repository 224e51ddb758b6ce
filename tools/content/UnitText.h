#pragma once
#include <string>
#include <vector>

// A unit as lines of text: the aim line, the opening marker and the frames, each with its
// question lines, its answer lines and the marker that closes it.
struct UnitFrame {
    std::vector<std::string> question;
    std::vector<std::string> answer;
    std::string marker = "id";
};
struct UnitText {
    std::string aim;
    std::string opening = "id";
    std::vector<UnitFrame> frames;
};

// The lines of the unit file, in order.
std::vector<std::string> unitLines(const UnitText& unit);
// The unit of a file's lines, whose layout the unit reader has accepted.
UnitText unitOfLines(const std::vector<std::string>& lines);

// The markers a unit made here carries: "norand" opens it when it keeps file order, "noskip"
// closes its last frame when Remove stays hidden, "id" everywhere else.
void setSwitches(UnitText& unit, bool norand, bool noskip);
bool keepsFileOrder(const UnitText& unit);
bool hidesRemove(const UnitText& unit);

bool isMarkerWord(const std::string& line);
