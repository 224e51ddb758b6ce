#include "chart/logic/FrameView.h"

#include <algorithm>
#include <cmath>

#include "chart/logic/CsvExport.h"
#include "chart/logic/Plural.h"
#include "files/ContentProblems.h"
#include "files/NumberForms.h"
#include "files/SpreadsheetCell.h"
#include "files/UnitFile.h"
#include "platform/PosixDisk.h"

namespace chart {
namespace {

// The first error of the unit file kept: the table says it instead of the questions.
class FirstError : public ContentProblems {
public:
    std::optional<ProgramError> first;

protected:
    void onError(const ProgramError& problem) override {
        if (!first) first = problem;
    }
};

std::string whyNotRead(const ProgramError& e) {
    // A content error says its line itself; a disk error gets it only from the reader.
    std::string s = e.description();
    if (!e.isContentError() && e.line() > 0) s += " (line " + std::to_string(e.line()) + ")";
    return s;
}

// Seconds as the table shows them: two decimals at most, a zero before the point.
std::string seconds(double ms) { return minutesBoxNumber(roundTwoDecimals(ms / 1000)); }

}  // namespace

double frameMs(std::optional<double> aim) {
    if (!aim || !(*aim > 0) || !std::isfinite(*aim)) return kFrameMsWithoutAim;
    return 60000 / *aim;
}

void FrameHistory::add(const FrameLine& line) {
    if (line.mark == FrameMark::Removed) return;
    if (line.kind == RunKind::Practice) {
        ++practice;
        return;
    }
    ++timings;
    if (line.mark == FrameMark::Right) ++rightTimings;
    last[lastNext] = Timing{line.mark, line.answerMs};
    lastNext = (lastNext + 1) % kKept;
    lastCount = std::min(lastCount + 1, kKept);
}

std::vector<FrameHistory::Timing> FrameHistory::lastTimings(std::size_t n) const {
    n = std::min(n, lastCount);
    std::vector<Timing> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(last[(lastNext + kKept - n + i) % kKept]);
    return out;
}

void UnitFrames::add(const FrameLine& line) {
    if (line.module != module_ || line.unit != unit_) return;
    auto [at, fresh] = frames_.try_emplace(line.frame);
    FrameHistory& h = at->second;
    if (fresh) h.fingerprint = line.fingerprint;
    else if (h.fingerprint != line.fingerprint) {
        // Another text under the same number: a new frame as far as the learner is concerned.
        const std::size_t before = h.setAside + h.timings + h.practice;
        h = FrameHistory{};
        h.fingerprint = line.fingerprint;
        h.changedOn = line.date;
        h.setAside = before;
    }
    h.add(line);
}

bool isFluent(const FrameHistory& h, double ms) {
    std::size_t within = 0;
    for (const FrameHistory::Timing& t : h.lastTimings(3))
        if (t.mark == FrameMark::Right && static_cast<double>(t.answerMs) <= ms) ++within;
    return within >= 2;
}

std::optional<double> medianAnswerMs(const FrameHistory& h) {
    std::vector<FrameHistory::Timing> last = h.lastTimings(FrameHistory::kKept);
    if (last.empty()) return std::nullopt;
    std::vector<long long> ms;
    for (const auto& t : last) ms.push_back(t.answerMs);
    std::sort(ms.begin(), ms.end());
    const std::size_t mid = ms.size() / 2;
    if (ms.size() % 2) return static_cast<double>(ms[mid]);
    return (static_cast<double>(ms[mid - 1]) + static_cast<double>(ms[mid])) / 2;
}

UnitQuestions questionsOf(Disk& disk, const ContentInfo& content, const std::string& module, const std::string& unit,
                          const std::string& key) {
    UnitQuestions q;
    const ContentPlace place = contentPlaceOf(content, key);
    const UnitName name{module, unit};
    FirstError problems;
    try {
        std::optional<UnitDeck> deck = readUnitDeck(disk, place, name, problems);
        if (!deck) {
            q.problem = "the unit file " + unitFilePath(place, name) + " was not read: " +
                        (problems.first ? whyNotRead(*problems.first) : std::string("its layout is wrong"));
            return q;
        }
        for (int i = 0; i < deck->framecount; ++i) {
            const std::string& question = deck->frames[static_cast<std::size_t>(i)].question;
            q.firstLines.push_back(question.substr(0, question.find('\r')));
        }
    } catch (const ProgramError& e) {
        q.problem = "the unit file " + unitFilePath(place, name) + " was not read: " + whyNotRead(e);
    }
    return q;
}

bool harderFirst(const FrameRow& a, const FrameRow& b) {
    if (a.fluent != b.fluent) return !a.fluent;
    if (a.wrong != b.wrong) return a.wrong > b.wrong;
    if (a.medianMs.has_value() != b.medianMs.has_value()) return a.medianMs.has_value();
    if (a.medianMs && *a.medianMs != *b.medianMs) return *a.medianMs > *b.medianMs;
    return a.frame < b.frame;
}

std::vector<FrameRow> frameRows(const UnitFrames& frames, const UnitQuestions& questions, const std::string& noQuestion,
                                double ms) {
    std::vector<FrameRow> rows;
    auto questionOf = [&](int frame) {
        if (!noQuestion.empty()) return noQuestion;
        if (frame >= 1 && static_cast<std::size_t>(frame) <= questions.firstLines.size())
            return questions.firstLines[static_cast<std::size_t>(frame - 1)];
        return std::string("(not in the unit file)");
    };
    for (const auto& [frame, h] : frames.frames()) {
        FrameRow row;
        row.frame = frame;
        row.question = questionOf(frame);
        row.timings = h.timings;
        row.practice = h.practice;
        row.wrong = h.timings - h.rightTimings;
        if (h.timings) row.rightPercent = 100.0 * static_cast<double>(h.rightTimings) / static_cast<double>(h.timings);
        row.medianMs = medianAnswerMs(h);
        for (const auto& t : h.lastTimings(3))
            row.lastMarks += std::string(row.lastMarks.empty() ? "" : " ") + char(t.mark);
        row.fluent = isFluent(h, ms);
        if (!h.changedOn.empty())
            row.note = "text changed " + h.changedOn + ": counted afresh (" +
                       counted(h.setAside, "earlier mark", "earlier marks") + " set aside)";
        rows.push_back(std::move(row));
    }
    // The frames of the unit file never marked.
    for (std::size_t i = 0; noQuestion.empty() && i < questions.firstLines.size(); ++i) {
        const int frame = static_cast<int>(i + 1);
        if (frames.frames().count(frame)) continue;
        FrameRow row;
        row.frame = frame;
        row.question = questions.firstLines[i];
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), harderFirst);
    return rows;
}

FrameReport loadFrameTable(Disk& disk, const std::string& learnerFolder, const std::string& module,
                           const std::string& unit, const std::optional<ContentInfo>& content, const std::string& key) {
    FrameReport t;
    t.module = module;
    t.unit = unit;
    UnitQuestions questions;
    std::string noQuestion;
    if (content) {
        t.aim = aimOf(disk, *content, module, unit, key);
        if (t.aim && !(*t.aim > 0)) t.aim.reset();
        questions = questionsOf(disk, *content, module, unit, key);
        if (!questions.problem.empty()) {
            t.contentNote = questions.problem;
            noQuestion = "(unit file not read)";
        }
    } else {
        t.contentNote = "no content folder given: no questions, and the frame time without an aim";
        noQuestion = "(no content folder)";
    }
    t.frameMs = frameMs(t.aim);
    t.logPath = frameLogPath(learnerFolder);
    UnitFrames frames(module, unit);
    t.log = streamFrameLogFile(t.logPath, [&frames](const FrameLine& line) { frames.add(line); });
    t.rows = frameRows(frames, questions, noQuestion, t.frameMs);
    t.changed = static_cast<std::size_t>(
        std::count_if(t.rows.begin(), t.rows.end(), [](const FrameRow& r) { return !r.note.empty(); }));
    return t;
}

FrameReport loadFrameTable(const std::string& learnerFolder, const std::string& module, const std::string& unit,
                           const std::optional<ContentInfo>& content, const std::string& key) {
    PosixDisk disk;
    return loadFrameTable(disk, learnerFolder, module, unit, content, key);
}

const std::vector<std::string>& frameColumns() {
    static const std::vector<std::string> columns{"Frame",   "Question",          "Timings",    "Practice", "Wrong",
                                                  "Right %", "Median s (last 5)", "Last marks", "Fluent",   "Note"};
    return columns;
}

std::vector<std::string> frameCells(const FrameRow& row) {
    return {std::to_string(row.frame),
            row.question,
            std::to_string(row.timings),
            std::to_string(row.practice),
            std::to_string(row.wrong),
            row.rightPercent ? std::to_string(static_cast<long long>(std::nearbyint(*row.rightPercent))) : "",
            row.medianMs ? seconds(*row.medianMs) : "",
            row.lastMarks,
            row.fluent ? "fluent" : "",
            row.note};
}

std::string frameTableSummary(const FrameReport& table) {
    std::string s = table.module + " / " + table.unit + ": frame time " + seconds(table.frameMs) + " s (" +
                    (table.aim ? "aim " + logNumber(*table.aim) + " a minute" : std::string("no aim")) + ")";
    s += "; fluent: right within it on 2 of the last 3 timings.";
    if (table.changed)
        s += " " + counted(table.changed, "frame", "frames") + " changed " + (table.changed == 1 ? "its" : "their") +
             " text: counted afresh from then.";
    if (!table.contentNote.empty()) s += " Note: " + table.contentNote + (table.contentNote.back() == '.' ? "" : ".");
    if (!table.log) s += " No frame log read (" + table.logPath + ").";
    else s += " " + frameLogStatus(*table.log) + ".";
    return s;
}

std::string frameCsv(const FrameReport& table) {
    constexpr std::size_t kQuestionColumn = 1;
    auto line = [](const std::vector<std::string>& cells) {
        std::string out;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += ',';
            if (i == kQuestionColumn && needsSpreadsheetMark(cells[i])) out += csvQuoted(spreadsheetCell(cells[i]));
            else out += csvField(cells[i]);
        }
        return out + "\r\n";
    };
    std::string out = line(frameColumns());
    for (const FrameRow& r : table.rows) out += line(frameCells(r));
    return out;
}

}  // namespace chart
