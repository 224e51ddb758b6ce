#include "bench/XSession.h"

#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/qt/Twips.h"

namespace {

// The controls the sessions click, in twips from the top left of their window's client area, as
// the windows lay them out. The instrumented sessions check them against the program's own
// answer, so a layout that moves makes the bench fail, not click beside the button.
struct LaidOut {
    const char* control;
    const char* title;  // the window's caption
    int left, top, width, height;
};
constexpr LaidOut kLaidOut[] = {
    {"Command1_0", "Vantaro", 840, 2760, 1215, 495},  // the first module button
    {"Drill_0", "Practice", 480, 3240, 1335, 495},    // the first unit button
    {"Answer", "Fluency", 120, 7080, 855, 375},       // Right takes its place once the answer shows
    {"Stop", "Fluency", 3480, 7080, 855, 375},
    {"Drill", "Summary", 3233, 5760, 3015, 735},  // Select New ... Unit
};
constexpr const char* kNames[] = {"Command1_0", "Drill_0", "Answer", "Stop", "Drill", nullptr};

}  // namespace

std::string XSession::expect(const std::string& prefix) {
    std::string answer;
    waitFor(
        [&] {
            LearnerChild::Line line;
            while (child_.take(line))
                if (line.text.rfind(prefix, 0) == 0) {
                    answer = line.text;
                    return true;
                }
            return false;
        },
        "the line " + prefix);
    return answer;
}

std::string XSession::ask(const std::string& command, const std::string& prefix) {
    child_.send(command);
    return expect(prefix);
}

void XSession::quiet(int quietMs) {
    const long long span = static_cast<long long>(quietMs) * 1000000;
    const long long from = monotonicNanos();
    waitFor([&] { return monotonicNanos() - std::max(from, x_.lastRecordAt()) >= span; }, "the screen to settle");
}

long long XSession::clickAt(ScreenPoint p) {
    x_.moveTo(p.x, p.y);
    quiet(150);  // the button under the pointer drawn as hovered
    x_.press();
    quiet(80);  // and as pressed
    x_.clearRecords();
    return x_.release();
}

XObserver::Record XSession::mapped(const std::string& title, long long after) {
    std::optional<XObserver::Record> map;
    waitFor([&] { return (map = x_.firstMap(title, after)).has_value(); }, "the window " + title + " mapped");
    return *map;
}

std::pair<XObserver::Record, XObserver::Record> XSession::shownAndDrawn(const std::string& title, long long after) {
    std::optional<XObserver::Record> map, drawn;
    waitFor(
        [&] {
            if (!map) map = x_.firstMap(title, after);
            if (map) drawn = x_.firstDrawingIn(*map);
            return drawn.has_value();
        },
        "the first paint of " + title);
    return {*map, *drawn};
}

ScreenPoint laidOutPlace(XSession& s, const std::string& control) {
    for (const LaidOut& c : kLaidOut) {
        if (control != c.control) continue;
        std::optional<XObserver::Rect> window;
        s.waitFor([&] { return (window = s.x().mappedPlace(c.title)).has_value(); },
                  std::string("the window ") + c.title);
        return {window->x + twips(c.left) + twips(c.width) / 2, window->y + twips(c.top) + twips(c.height) / 2};
    }
    throw std::logic_error("no layout known for " + control);
}

ScreenPoint reportedPlace(XSession& s, const std::string& control) {
    const long long until = monotonicNanos() + static_cast<long long>(kTimeoutMs) * 1000000;
    for (;;) {
        std::istringstream words(s.ask("where " + control, ""));
        std::string word, name;
        ScreenPoint p;
        if (words >> word >> name && word == "at" && words >> p.x >> p.y) return p;
        if (monotonicNanos() > until) throw std::runtime_error("no window shows " + control);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

const char* const* laidOutControls() { return kNames; }
