// Figures on a real X server that the bench starts itself: the program in a fresh process,
// clicked by XTest as a mouse clicks, its windows watched on the screen by the Damage extension.
// Each figure is measured beside its baseline in the same run.
#include "bench/XBench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/Child.h"
#include "bench/LearnerChild.h"
#include "bench/XObserver.h"
#include "bench/XServer.h"
#include "files/LineCipher.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr int kTimeoutMs = 20000;
constexpr int kLaterClicks = 5;              // unit starts after the first, in each session
constexpr int kStartupPairs = 5;             // program and minimal Qt program started, in turn, per iteration
constexpr int kRunMs = 1100;                 // a run lasts past its first tick, so that Stop writes a record
constexpr std::size_t kBigLog = 100u << 20;  // each of the two record logs

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double ms(long long nanos) { return static_cast<double>(nanos) * 1e-6; }

// A data folder as a learner's after some weeks: the user file, the largest unit's removal list
// and a record log of the given size in each of its two forms.
class DataFolder {
public:
    explicit DataFolder(std::size_t logBytes) {
        makeFolder(folder_ / "data");
        writeFile(folder_ / "data/user.txt", "Learner\r\n 5 \r\n");
        writeFile(folder_ / ("data/" + std::string(kBenchModule) + kBenchUnit + ".skp"),
                  readFile(benchContent().removalPath()));
        const std::string line =
            "Learner-Mon-12-21-2026-10:15:42-" + std::string(kBenchModule) + "-" + kBenchUnit + "-750-12.35-1.5-0-4.2";
        writeLog(folder_ / "data/record.txt", line + "\r\n", logBytes);
        writeLog(folder_ / "data/record.enc", encryptline(line, kBenchKey) + "\r\n", logBytes);
    }
    const std::string& path() const { return folder_.path(); }

private:
    static void writeLog(const std::string& path, const std::string& line, std::size_t bytes) {
        std::string chunk;
        while (chunk.size() < (1u << 20)) chunk += line;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("cannot write " + path);
        std::size_t written = 0;
        do {
            ssize_t n = ::write(fd, chunk.data(), chunk.size());
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        } while (written < bytes);
        ::close(fd);
    }
    TempFolder folder_;
};

const DataFolder& smallLogFolder() {
    static const DataFolder folder(1);
    return folder;
}
const DataFolder& bigLogFolder() {
    static const DataFolder folder(kBigLog);
    return folder;
}

std::map<std::string, std::string> onX(const XServer& server) {
    return {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", server.display()}};
}

struct Point {
    int x = 0, y = 0;
};

// One child on the X server with the observer's eyes on it, and the ways to wait for both.
class Session {
public:
    Session(XObserver& x, LearnerChild& child) : x_(x), child_(child) {}

    // Reads from both until done() holds; throws after the time-out.
    template <typename Done>
    void waitFor(Done done, const std::string& what, int timeoutMs = kTimeoutMs) {
        const long long until = monotonicNanos() + static_cast<long long>(timeoutMs) * 1000000;
        for (;;) {
            x_.drain();
            bool open = child_.drain();
            if (done()) return;
            const long long now = monotonicNanos();
            if (now >= until) throw std::runtime_error("timed out waiting for " + what);
            if (!open) throw std::runtime_error("the program ended while waiting for " + what);
            pollfd fds[2] = {{x_.fd(), POLLIN, 0}, {child_.fd(), POLLIN, 0}};
            ::poll(fds, 2, static_cast<int>(std::min<long long>((until - now) / 1000000 + 1, 5)));
        }
    }

    // The first line the child says that starts with the prefix.
    std::string expect(const std::string& prefix) {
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

    // The first line of the child's answer that starts with the prefix.
    std::string ask(const std::string& command, const std::string& prefix) {
        child_.send(command);
        return expect(prefix);
    }

    // Where the control is on the screen, once a visible window shows it.
    Point where(const std::string& name) {
        const long long until = monotonicNanos() + static_cast<long long>(kTimeoutMs) * 1000000;
        for (;;) {
            std::string answer = ask("where " + name, "");
            std::istringstream words(answer);
            std::string word, control;
            Point p;
            if (words >> word >> control && word == "at" && words >> p.x >> p.y) return p;
            if (monotonicNanos() > until) throw std::runtime_error("no window shows " + name);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Until nothing was drawn or mapped for the time.
    void quiet(int quietMs) {
        const long long span = static_cast<long long>(quietMs) * 1000000;
        const long long from = monotonicNanos();
        waitFor([&] { return monotonicNanos() - std::max(from, x_.lastRecordAt()) >= span; }, "the screen to settle");
    }

    // The learner points at the control, presses and lets go; the time of the release, when
    // the click is complete and the program acts on it.
    long long click(const std::string& name) {
        const Point p = where(name);
        x_.moveTo(p.x, p.y);
        quiet(150);
        x_.press();
        quiet(80);
        x_.clearRecords();
        return x_.release();
    }

    // The window's first mapping after the time and the first drawing in it.
    std::pair<XObserver::Record, XObserver::Record> shownAndDrawn(const std::string& title, long long after) {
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

    std::map<std::string, long long> marks() {
        child_.send("marks");
        std::map<std::string, long long> found;
        waitFor(
            [&] {
                LearnerChild::Line line;
                while (child_.take(line)) {
                    if (line.text == "end") return true;
                    std::istringstream words(line.text);
                    std::string word, name;
                    long long at = 0;
                    if (words >> word >> name >> at && word == "mark") found.emplace(name, at);
                }
                return false;
            },
            "the marks");
        return found;
    }

    long long peakKilobytes() { return std::stoll(ask("rss", "rss ").substr(4)); }

    XObserver& x() { return x_; }

private:
    XObserver& x_;
    LearnerChild& child_;
};

// The steps of a unit start, between the marks the program's windows give.
struct Step {
    const char* what;
    const char* from;  // mark, or "" for the release of the click
    const char* to;    // mark, or "" for the pixels on the screen
};
constexpr Step kSteps[] = {
    {"click to the handler", "", "release:Drill_0"},
    {"user file read, its replacement begun", "release:Drill_0", "show:Form3"},
    {"loading notice shown and repainted", "show:Form3", "start"},
    {"drill window built", "start", "built"},
    {"both passes, order, removal list", "built", "show:Fluency"},
    {"drill window shown, first frame set", "show:Fluency", "started"},
    {"notice hidden, close waited, practice hidden", "started", "return"},
    {"handler return to the drill window exposed", "return", "expose:Fluency"},
    {"exposed to its first paint event", "expose:Fluency", "paint:Fluency"},
    {"paint event to the pixels on the screen", "paint:Fluency", ""},
};

// One unit start as the timeline has it: each mark's time after the release.
struct UnitStart {
    double toScreen = 0;      // ms from the release to the drill window's first pixels
    double noticeDrawn = -1;  // ms to the loading notice's first pixels, -1 if never drawn
    std::map<std::string, double> at;
};

std::vector<UnitStart>& firstStarts() {
    static std::vector<UnitStart> starts;
    return starts;
}
std::vector<UnitStart>& laterStarts() {
    static std::vector<UnitStart> starts;
    return starts;
}

UnitStart startUnit(Session& s) {
    const long long released = s.click("Drill_0");
    auto [mapped, drawn] = s.shownAndDrawn("Fluency", released);
    UnitStart start;
    start.toScreen = ms(drawn.at - released);
    if (auto notice = s.x().firstMap("Loading", released))
        if (auto noticeDrawn = s.x().firstDrawingIn(*notice); noticeDrawn && noticeDrawn->at <= drawn.at)
            start.noticeDrawn = ms(noticeDrawn->at - released);
    for (const auto& [name, t] : s.marks()) start.at[name] = ms(t - released);
    start.at[""] = start.toScreen;
    return start;
}

struct SessionFigures {
    double firstClick = 0;
    std::vector<double> laterClicks;
    std::vector<double> stops;  // Stop to the summary mapped
    double peakMB = 0;
};

// A fresh program: the module chosen, the largest unit started, and then Stop, Select New Unit
// and the unit started again, over and over.
SessionFigures session(XObserver& x, const XServer& server, const DataFolder& data, int laterClicks) {
    const BenchContent& c = benchContent();
    LearnerChild child(selfProgram(), {kChildFlag, "xsession", c.contentFolder(), data.path()}, onX(server));
    Session s(x, child);
    SessionFigures f;
    s.click("Command1_0");
    s.quiet(300);  // a learner reads the practice screen before the first click
    UnitStart first = startUnit(s);
    f.firstClick = first.toScreen;
    firstStarts().push_back(first);
    f.peakMB = static_cast<double>(s.peakKilobytes()) / 1024.0;
    for (int i = 0; i < laterClicks; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kRunMs));
        const long long stopped = s.click("Stop");
        std::optional<XObserver::Record> summary;
        s.waitFor([&] { return (summary = x.firstMap("Summary", stopped)).has_value(); }, "the summary screen");
        f.stops.push_back(ms(summary->at - stopped));
        s.click("Drill");  // Select New ... Unit
        s.quiet(300);
        UnitStart later = startUnit(s);
        f.laterClicks.push_back(later.toScreen);
        laterStarts().push_back(later);
    }
    child.send("quit");
    child.wait();
    return f;
}

// Run as a benchmark, a failure is the figure's error, not the end of the bench run (which
// would leave the X server behind).
template <typename Body>
void guarded(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The unit start clicked: the first click in a fresh process and the later ones, to the drill
// window's first pixels on the screen; Stop to the summary mapped, with a small record log and
// with a 100 MB one (sessions in turn); the peak memory with the largest unit started.
void BM_XUnitStart(benchmark::State& state) {
    XServer* server = benchXServer();
    if (!server) {
        state.SkipWithError("no X server");
        return;
    }
    guarded(state, [&] {
        XObserver x(server->display());
        const DataFolder& small = smallLogFolder();
        const DataFolder& big = bigLogFolder();
        std::vector<double> first, later, stopSmall, stopBig, peak;
        bool bigFirst = false;
        for (auto _ : state) {
            std::vector<double> firstHere;
            for (int turn = 0; turn < 2; ++turn) {
                const bool isBig = (turn == 0) == bigFirst;
                SessionFigures f = session(x, *server, isBig ? big : small, kLaterClicks);
                firstHere.push_back(f.firstClick);
                later.insert(later.end(), f.laterClicks.begin(), f.laterClicks.end());
                (isBig ? stopBig : stopSmall)
                    .insert((isBig ? stopBig : stopSmall).end(), f.stops.begin(), f.stops.end());
                peak.push_back(f.peakMB);
            }
            bigFirst = !bigFirst;
            first.insert(first.end(), firstHere.begin(), firstHere.end());
            state.SetIterationTime(median(firstHere) * 1e-3);
        }
        state.counters["first_click_ms"] = median(first);
        state.counters["later_click_ms"] = median(later);
        state.counters["stop_small_log_ms"] = median(stopSmall);
        state.counters["stop_100MB_log_ms"] = median(stopBig);
        state.counters["peak_MB"] = median(peak);
    });
}

// Process start to the folder chooser mapped, beside a minimal Qt program's start to its one
// window mapped, started in turn; and the minimal program's peak memory.
void BM_XStartup(benchmark::State& state) {
    XServer* server = benchXServer();
    if (!server) {
        state.SkipWithError("no X server");
        return;
    }
    guarded(state, [&] {
        XObserver x(server->display());
        const BenchContent& c = benchContent();
        const std::string tiny = siblingProgram("vantaro_bench_tinyqt");
        std::vector<double> program, minimal, minimalPeak;
        auto mappedAfterStart = [&](LearnerChild& child) {
            Session s(x, child);
            std::optional<XObserver::Record> map;
            s.waitFor([&] { return (map = x.firstMapOfAny(child.startedAt())).has_value(); }, "a window mapped");
            return ms(map->at - child.startedAt());
        };
        for (auto _ : state) {
            std::vector<double> here;
            for (int i = 0; i < kStartupPairs; ++i)
                for (int turn = 0; turn < 2; ++turn) {
                    x.drain();
                    x.clearRecords();
                    if ((turn == 0) == (i % 2 == 0)) {
                        // The program itself on the bench's content; it ends with its chooser open.
                        LearnerChild child(VANTARO_PROGRAM, {c.contentFolder()}, onX(*server));
                        here.push_back(mappedAfterStart(child));
                        program.push_back(here.back());
                    } else {
                        LearnerChild child(tiny, {"rss"}, onX(*server));
                        minimal.push_back(mappedAfterStart(child));
                        Session s(x, child);
                        std::string peak = s.expect("maxrss_kb ");
                        minimalPeak.push_back(std::stod(peak.substr(10)) / 1024.0);
                        child.wait();
                    }
                }
            state.SetIterationTime(median(here) * 1e-3);
        }
        state.counters["chooser_mapped_ms"] = median(program);
        state.counters["minimal_mapped_ms"] = median(minimal);
        state.counters["minimal_peak_MB"] = median(minimalPeak);
    });
}

void printTimeline(const char* title, const std::vector<UnitStart>& starts) {
    if (starts.empty()) return;
    std::printf("\n%s (medians of %zu, ms after the click's release)\n", title, starts.size());
    auto at = [](const UnitStart& s, const char* mark) -> std::optional<double> {
        if (!*mark) return 0.0;
        auto it = s.at.find(mark);
        if (it == s.at.end()) return std::nullopt;
        return it->second;
    };
    for (const Step& step : kSteps) {
        std::vector<double> spans, ends;
        for (const UnitStart& s : starts) {
            auto from = *step.from ? at(s, step.from) : std::optional<double>(0.0);
            auto to = *step.to ? at(s, step.to) : std::optional<double>(s.toScreen);
            if (from && to) {
                spans.push_back(*to - *from);
                ends.push_back(*to);
            }
        }
        if (spans.empty()) std::printf("  %-48s %8s\n", step.what, "-");
        else std::printf("  %-48s %8.2f   (at %.2f)\n", step.what, median(spans), median(ends));
    }
    std::vector<double> total, notice;
    std::size_t never = 0;
    for (const UnitStart& s : starts) {
        total.push_back(s.toScreen);
        if (s.noticeDrawn >= 0) notice.push_back(s.noticeDrawn);
        else ++never;
    }
    std::printf("  %-48s %8.2f\n", "click to the drill window's first pixels", median(total));
    if (!notice.empty()) std::printf("  loading notice's first pixels on the screen at %.2f", median(notice));
    else std::printf("  loading notice never drawn before the drill window");
    if (never > 0 && !notice.empty()) std::printf(" (never drawn in %zu of %zu)", never, starts.size());
    std::printf("\n");
}

}  // namespace

void printXTimelines() {
    printTimeline("Timeline of a first click in a fresh process, on X", firstStarts());
    printTimeline("Timeline of a later click, on X", laterStarts());
    std::fflush(stdout);
}

BENCHMARK(BM_XStartup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XUnitStart)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
