// The chart's reader of the frame log, data/frames.txt, and what it builds on the lines: never a
// crash; every line a frame line or skipped; every frame line has a real date and time, a frame
// from 1, one of the kinds and marks, and names of UTF-8 text; a line made again of its fields and
// written by the text rule reads back the same; the frame table and the class's counts hold
// together.
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/logic/Calendar.h"
#include "chart/logic/FrameLogFile.h"
#include "chart/logic/FrameView.h"
#include "chart/logic/HardestFrames.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextCode.h"

namespace {

bool isUtf8(const std::string& text) {
    TextRule rule;
    rule.see(text);
    return rule.validUtf8();
}

std::string hex8(std::uint32_t v) {
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 0xF];
    return s;
}

// The line again from its fields, the names as the text rule writes them.
std::string madeAgain(const FrameLine& l) {
    return encodeForWriting(l.date + "\t" + l.time + "\t" + l.module + "\t" + l.unit + "\t" + char(l.kind) + "\t" +
                            std::to_string(l.frame) + "\t" + hex8(l.fingerprint) + "\t" + char(l.mark) + "\t" +
                            std::to_string(l.answerMs) + "\t" + std::to_string(l.markMs));
}

void requireSound(const FrameLine& l) {
    require(chart::parseIsoDate(l.date).has_value(), "a frame line has a real date");
    require(l.time.size() == 8 && l.time < "24:00:00", "a frame line has a real time of day");
    require(l.frame >= 1, "a frame counts from 1");
    require(l.kind == RunKind::Timing || l.kind == RunKind::Practice, "a run is a timing or practice");
    require(l.mark == FrameMark::Right || l.mark == FrameMark::Wrong || l.mark == FrameMark::Removed,
            "a mark is R, W or X");
    require(l.answerMs >= 0 && l.markMs >= 0, "no time is negative");
    require(!l.module.empty() && !l.unit.empty() && isUtf8(l.module) && isUtf8(l.unit), "the names are text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t frameLines = 0;
    chart::UnitFrames unit("", "");
    chart::LearnerMisses misses;
    bool unitChosen = false;
    chart::FrameLogCounts counts = chart::streamFrameLog(chart::sourceOf(bytes), [&](const FrameLine& l) {
        ++frameLines;
        requireSound(l);
        auto again = parseFrameLogLine(madeAgain(l));
        require(again.has_value(), "a line made again of its fields reads");
        require(again->date == l.date && again->time == l.time && again->module == l.module && again->unit == l.unit &&
                    again->kind == l.kind && again->frame == l.frame && again->fingerprint == l.fingerprint &&
                    again->mark == l.mark && again->answerMs == l.answerMs && again->markMs == l.markMs,
                "a line made again of its fields reads the same");
        if (!unitChosen) {
            unit = chart::UnitFrames(l.module, l.unit);  // the unit of the first line
            unitChosen = true;
        }
        unit.add(l);
        misses.add(l);
    });
    require(frameLines + counts.skipped == counts.lines, "every line is a frame line or skipped");
    require(counts.skippedLines.size() <= counts.skipped, "no more skipped line numbers than lines skipped");

    std::vector<chart::FrameRow> rows = chart::frameRows(unit, {}, "-", 3000);
    require(rows.size() == unit.frames().size(), "one row a frame");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const chart::FrameRow& r = rows[i];
        require(r.wrong <= r.timings, "no more wrong than timings");
        require(!r.rightPercent || (*r.rightPercent >= 0 && *r.rightPercent <= 100), "a share in 0 to 100");
        require(r.lastMarks.size() <= 5, "three marks at most");
        require(!r.fluent || r.timings >= 2, "fluent takes two timings");
        require(i == 0 || !chart::harderFirst(r, rows[i - 1]), "hardest first");
    }
    std::map<chart::FrameKey, chart::HardFrame> counted;
    chart::addLearner(counted, misses);
    std::vector<chart::HardFrame> hardest = chart::hardestOf(counted);
    for (const chart::HardFrame& f : hardest) require(f.wrong >= 1 && f.learners == 1 && f.rank >= 1, "a frame missed");
    return 0;
}
