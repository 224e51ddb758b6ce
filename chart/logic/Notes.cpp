/*
 * Turns the tab-separated chart notes into ChartNote records and back, with the lookups and edits
 * on them in between. readNotesFile and parseNotes make one record of each line, the member
 * functions work on that list, and writeNotes makes a line of each record again. The list keeps
 * the file's order, so a line that is no note keeps its place among the others. A rate counts as
 * an aim's rate when rateText can write it so that parseRate reads the same number back; readLine,
 * setAim and writeNotes each hold to this.
 */
#include "chart/logic/Notes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "chart/logic/Calendar.h"
#include "chart/logic/Content.h"
#include "files/NumberForms.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

namespace chart {
namespace {

// Keeps empty fields: "a", tab, tab, "b" gives three, and an empty line gives one empty field. The
// views point into the bytes behind line, so they must not outlive them.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

ChartNote readLine(std::string_view line, std::size_t lineNumber) {
    ChartNote note;
    // Stored before anything is checked, so that each early return below leaves an Other note that
    // noteLine gives back unchanged.
    note.line = std::string(line);
    note.lineNumber = lineNumber;
    std::vector<std::string_view> f = fieldsOf(line);
    // Exactly five: a label with a tab in it would make six fields and the line would stay Other,
    // which is why noteTextProblem turns tabs away.
    if (f.size() != 5) return note;
    if (f[0] == "phase") {
        auto day = parseIsoDate(f[3]);
        if (!day) return note;
        note.kind = ChartNote::Kind::Phase;
        note.day = *day;
        note.label = std::string(f[4]);
    } else if (f[0] == "aim") {
        auto rate = parseRate(f[3]);
        auto day = parseIsoDate(f[4]);
        // A rate the notes could not write again stays a line of its own, kept as it stands.
        if (!rate || !rateText(*rate) || !day) return note;
        note.kind = ChartNote::Kind::Aim;
        note.rate = *rate;
        note.day = *day;
    } else {
        return note;
    }
    note.module = std::string(f[1]);
    note.unit = std::string(f[2]);
    // From here on noteLine builds the line from the fields, so a rate read as ".5" is written as
    // "0.5".
    note.line.clear();
    return note;
}

bool of(const ChartNote& n, ChartNote::Kind kind, const std::string& module, const std::string& unit) {
    return n.kind == kind && n.module == module && n.unit == unit;
}

}  // namespace

std::vector<PhaseMark> ChartNotes::phasesOf(const std::string& module, const std::string& unit) const {
    std::vector<PhaseMark> phases;
    for (const ChartNote& n : notes)
        if (of(n, ChartNote::Kind::Phase, module, unit)) phases.push_back({n.day, n.label});
    // One phase a day: of two on the same day (a file edited by hand), the later line counts.
    std::stable_sort(phases.begin(), phases.end(),
                     [](const PhaseMark& a, const PhaseMark& b) { return a.day < b.day; });
    std::vector<PhaseMark> unique;
    for (PhaseMark& p : phases) {
        if (!unique.empty() && unique.back().day == p.day) unique.back() = std::move(p);
        else unique.push_back(std::move(p));
    }
    return unique;
}

std::optional<AimMark> ChartNotes::aimOf(const std::string& module, const std::string& unit) const {
    std::optional<AimMark> aim;
    // Runs on after a match, since a later aim line overwrites an earlier one.
    for (const ChartNote& n : notes)
        if (of(n, ChartNote::Kind::Aim, module, unit)) aim = AimMark{n.rate, n.day};
    return aim;
}

void ChartNotes::addPhase(const std::string& module, const std::string& unit, int day, const std::string& label) {
    ChartNote n;
    n.kind = ChartNote::Kind::Phase;
    n.module = module;
    n.unit = unit;
    n.day = day;
    n.label = label;
    put(std::move(n), [&](const ChartNote& o) { return of(o, ChartNote::Kind::Phase, module, unit) && o.day == day; });
}

bool ChartNotes::removePhase(const std::string& module, const std::string& unit, int day) {
    // Erases duplicates of the day as well. If just one line went, an earlier one that phasesOf
    // had passed over would show up again.
    std::size_t before = notes.size();
    notes.erase(
        std::remove_if(notes.begin(), notes.end(),
                       [&](const ChartNote& n) { return of(n, ChartNote::Kind::Phase, module, unit) && n.day == day; }),
        notes.end());
    return notes.size() != before;
}

bool ChartNotes::setAim(const std::string& module, const std::string& unit, double rate, int day) {
    // Tested before the list is touched: a rate without a text would make writeNotes throw for the
    // whole file.
    if (!rateText(rate)) return false;
    ChartNote n;
    n.kind = ChartNote::Kind::Aim;
    n.module = module;
    n.unit = unit;
    n.rate = rate;
    n.day = day;
    put(std::move(n), [&](const ChartNote& o) { return of(o, ChartNote::Kind::Aim, module, unit); });
    return true;
}

void ChartNotes::put(ChartNote note, const std::function<bool(const ChartNote&)>& same) {
    auto first = std::find_if(notes.begin(), notes.end(), same);
    if (first == notes.end()) {
        notes.push_back(std::move(note));
        return;
    }
    *first = std::move(note);
    // Starts behind the note just placed, because that one matches same too and would be erased
    // with the rest.
    notes.erase(std::remove_if(std::next(first), notes.end(), same), notes.end());
}

bool ChartNotes::removeAim(const std::string& module, const std::string& unit) {
    std::size_t before = notes.size();
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [&](const ChartNote& n) { return of(n, ChartNote::Kind::Aim, module, unit); }),
                notes.end());
    return notes.size() != before;
}

std::vector<std::size_t> ChartNotes::unreadLines() const {
    std::vector<std::size_t> lines;
    for (const ChartNote& n : notes)
        if (n.kind == ChartNote::Kind::Other && !n.line.empty()) lines.push_back(n.lineNumber);
    return lines;
}

ChartNotes parseNotes(std::string_view stored) {
    stored = withoutByteOrderMark(stored);
    const std::string text = decodeText(stored, textCodeOf(stored));
    const std::string_view bytes = text;
    ChartNotes notes;
    std::size_t lineNumber = 0, start = 0;
    // A line end at the very end of the file starts no further line: "a", CR LF, "b", CR LF gives
    // two notes. An empty line in the middle becomes an Other note with empty text, so the numbers
    // stay those of the file.
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        std::string_view line = bytes.substr(start, end == std::string_view::npos ? end : end - start);
        notes.notes.push_back(readLine(line, ++lineNumber));
        if (end == std::string_view::npos) break;
        // Steps over CR LF as one end; taken singly, its LF would add an empty line and shift the
        // numbers after it.
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return notes;
}

std::string noteLine(const ChartNote& n) {
    switch (n.kind) {
        case ChartNote::Kind::Phase:
            return "phase\t" + n.module + "\t" + n.unit + "\t" + isoDate(n.day) + "\t" + n.label;
        case ChartNote::Kind::Aim:
            // The "?" stands in for a rate without a text. parseRate refuses it, so such a line
            // would read back as Other; writeNotes throws before it gets that far.
            return "aim\t" + n.module + "\t" + n.unit + "\t" + rateText(n.rate).value_or("?") + "\t" + isoDate(n.day);
        case ChartNote::Kind::Other:
            break;
    }
    return n.line;
}

std::string noteTextProblem(std::string_view what, std::string_view text) {
    if (text.find('\t') != std::string_view::npos)
        return std::string(what) + " holds a tab, which chart.txt cannot hold";
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return std::string(what) + " holds a line end, which chart.txt cannot hold";
    return {};
}

std::optional<double> parseRate(std::string_view t) {
    if (t.empty() || t.back() == '.') return std::nullopt;
    std::size_t digits = 0, points = 0;
    // The form is checked by hand because from_chars would also take a minus sign, an exponent,
    // "inf" or "nan".
    for (char c : t) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c != '.' || ++points > 1) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Refuses "0" and "0.00", and a number too large or too small for a double, which from_chars
    // reports in ec.
    if (ec != std::errc() || end != t.data() + t.size() || !(value > 0) || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::string> rateText(double rate) {
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(rate > 0) || !std::isfinite(rate)) return std::nullopt;
    // The minutes box's number form: up to 15 significant digits, and an exponent (which no note
    // reads) below 0.0001 and from 10^15 on.
    std::string text = minutesBoxNumber(rate);
    // One third, cut to 15 digits, reads back as another double and is refused. A text with an
    // exponent makes parseRate return nothing, which is unequal to any rate, so it is refused here
    // as well.
    if (parseRate(text) != rate) return std::nullopt;
    return text;
}

TypedRate typedRate(std::string_view text) {
    TypedRate typed;
    typed.rate = parseRate(text);
    if (typed.rate && !rateText(*typed.rate)) typed.rate.reset();
    // Digits with at most one "." and one digit that is not 0: a number above 0, held or not.
    const bool digitsOnly = !text.empty() && text.back() != '.' &&
                            text.find_first_not_of("0123456789.") == std::string_view::npos &&
                            std::count(text.begin(), text.end(), '.') <= 1;
    // Judged from the text alone, as rate is empty for both refusals: "0.0" is no number above 0,
    // while a long row of digits that no note can hold is one.
    typed.number = digitsOnly && text.find_first_of("123456789") != std::string_view::npos;
    return typed;
}

NotesFile readNotesFile(const std::string& path) {
    NotesFile file;
    file.path = path;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone counts as there and
    // ends as a problem below, not as an absent file with no notes.
    file.exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (!file.exists) return file;
    auto bytes = readFileBytes(path);
    if (!bytes) {
        file.problem = "Cannot read " + path;
        return file;
    }
    file.notes = parseNotes(*bytes);
    return file;
}

void writeNotes(Disk& disk, const std::string& path, const ChartNotes& notes) {
    // A failure leaves the replacement open and uncommitted: the disk drops it at the next
    // replacement of the path or at its end, and the old notes stay the file.
    // One code for the whole file, as it is read: Windows-1252 when every line fits, else UTF-8.
    std::vector<std::string> lines;
    // encodeFileLines chooses one code for all the lines, so they are gathered first and the file
    // is opened after that.
    for (const ChartNote& n : notes.notes) {
        if (n.kind == ChartNote::Kind::Aim && !rateText(n.rate))
            throw ProgramError(errnum::Overflow, "The aim " + logNumber(n.rate) + " has no form chart.txt can hold");
        lines.push_back(noteLine(n));
    }
    int file = disk.open(path, OpenMode::Output);
    for (const std::string& line : encodeFileLines(lines)) disk.writeLine(file, line);
    disk.close(file);
}

}  // namespace chart
