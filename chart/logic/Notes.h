#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Disk;

namespace chart {

// A change of practice from a day on.
struct PhaseMark {
    int day = 0;
    std::string label;
};

// A rate to reach by a day.
struct AimMark {
    double rate = 0;
    int day = 0;
};

// One line of the chart notes, data/chart.txt, which only the chart writes. Tab-separated:
//   phase  module  unit  YYYY-MM-DD  label
//   aim    module  unit  rate        YYYY-MM-DD
// Texts are UTF-8, as the record log's names are read. A line that is neither is kept as it
// stands.
struct ChartNote {
    enum class Kind { Phase, Aim, Other };
    Kind kind = Kind::Other;
    std::string module, unit;
    int day = 0;
    std::string label;           // Phase
    double rate = 0;             // Aim
    std::string line;            // Other: the line's bytes, without its line end
    std::size_t lineNumber = 0;  // in the file read, from 1; 0 for a note added since
};

class ChartNotes {
public:
    std::vector<ChartNote> notes;  // in file order

    // The phases of a pair, sorted by day.
    std::vector<PhaseMark> phasesOf(const std::string& module, const std::string& unit) const;
    // The pair's aim; of several, the last in the file.
    std::optional<AimMark> aimOf(const std::string& module, const std::string& unit) const;

    // A phase on a day that already has one takes its place.
    void addPhase(const std::string& module, const std::string& unit, int day, const std::string& label);
    bool removePhase(const std::string& module, const std::string& unit, int day);
    // The pair's one aim: the first aim line of the pair is changed, any others go. False, and
    // nothing changed, for a rate no note can hold (rateText).
    bool setAim(const std::string& module, const std::string& unit, double rate, int day);
    bool removeAim(const std::string& module, const std::string& unit);

    // Numbers of the lines that hold text but no note.
    std::vector<std::size_t> unreadLines() const;

private:
    // The first note that is the same takes the new one's place, the other same ones go; with
    // none, the new one goes at the end.
    void put(ChartNote note, const std::function<bool(const ChartNote&)>& same);
};

// The file's bytes read by the text rule on the whole file (a byte-order mark at its start is no
// part of line 1), split at CR LF, lone CR or lone LF; every line is kept, notes or not.
ChartNotes parseNotes(std::string_view stored);
// A note as its line, without the line end.
std::string noteLine(const ChartNote& note);

// Why a text cannot go into a note field ("" when it can): fields are split at tabs and lines at
// CR and LF.
std::string noteTextProblem(std::string_view what, std::string_view text);
// A rate as a note holds it: digits with an optional "." ("40", "2.5", ".5"), above 0.
std::optional<double> parseRate(std::string_view text);
// The rate as a note writes it ("40", "2.5", "0.5"), or nothing when no text of that form reads
// back as the same number: a rate that is not above 0, lies outside kNotedRates or has more
// significant digits. An aim line whose rate has no such text does not read as an aim.
std::optional<std::string> rateText(double rate);
inline constexpr const char* kNotedRates = "from 0.0001 to 999999999999999, with at most 15 significant digits";

// A rate typed for an aim: the rate when a note can hold it; whether the text is a number above 0
// at all tells the two refusals apart.
struct TypedRate {
    std::optional<double> rate;
    bool number = false;
};
TypedRate typedRate(std::string_view text);

// The notes file of a data folder, read once.
struct NotesFile {
    std::string path;
    ChartNotes notes;
    bool exists = false;
    std::string problem;  // not empty: the file is there but cannot be read (and must not be replaced)
};
NotesFile readNotesFile(const std::string& path);

// Writes the notes whole: a new file renamed over the old one, so the path holds the old notes or
// the new ones; in Windows-1252 when every line fits, else every line in UTF-8. Throws ProgramError,
// before anything is written when an aim's rate has no text that reads back.
void writeNotes(Disk& disk, const std::string& path, const ChartNotes& notes);

inline constexpr const char* kNotesFileName = "chart.txt";

}  // namespace chart
