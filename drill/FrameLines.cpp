#include "drill/FrameLines.h"

#include <cstdio>

#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
#include "drill/DrillState.h"
#include "drill/RunFrames.h"
#include "files/FrameLogAppend.h"
#include "files/FrameTable.h"
#include "platform/Clock.h"

namespace {

// The record log's boxes: the frame log is written beside it, in the same step of the run's end.
constexpr int kDiskBox = 500;
constexpr int kUnexpectedBox = 501;

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::vector<std::string> questionLines(const std::string& question) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = question.find('\r', begin);
        lines.push_back(question.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return lines;
        begin = end + 1;
    }
}

}  // namespace

std::uint32_t frameFingerprint(const Frame& frame) {
    std::vector<std::string> answer;
    for (std::size_t k = 0; k < frame.answers.count(); ++k) answer.emplace_back(frame.answers[k]);
    return frameFingerprint(questionLines(frame.question), answer);
}

std::vector<FrameLine> frameLines(Module1& m, const DrillState& d, const RunFrames& marked, RunKind kind,
                                  const DateTime& when) {
    std::vector<FrameLine> lines;
    if (marked.frames().empty()) return lines;
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", when.year, when.month, when.day);
    const std::string time = twoDigits(when.hour) + ":" + twoDigits(when.minute) + ":" + twoDigits(when.second);
    const std::string& module = entry(m.s.modulenames, m.s.modulenum);
    const std::string& unit = entry(m.s.unitnames, m.s.unitnum);
    for (const MarkedFrame& f : marked.frames()) {
        FrameLine line;
        line.date = date;
        line.time = time;
        line.module = module;
        line.unit = unit;
        line.kind = kind;
        line.frame = f.frame + 1;
        line.fingerprint = frameFingerprint(d.frames[static_cast<std::size_t>(f.frame)]);
        line.mark = f.mark;
        line.answerMs = f.answerMs;
        line.markMs = f.markMs;
        lines.push_back(std::move(line));
    }
    return lines;
}

void writeframes(Module1& m, std::vector<FrameLine> lines) {
    if (lines.empty()) return;
    DiskErrorPolicy policy(m.sys.boxes, m.sys.end, kDiskBox, kUnexpectedBox);
    appendFrameLog(
        m.sys.disk, m.dataPath(kFrameLogFile), [&] { return std::move(lines); }, policy);
}
