// Figures on a real X server that ./bench.sh starts for them: the program in a fresh process,
// clicked by XTest as a mouse clicks and typed to as a keyboard types, its windows watched on the
// screen by the Damage extension. Each figure is measured beside its baseline in the same run.
#include "bench/XBench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/Child.h"
#include "bench/LearnerChild.h"
#include "bench/ReadBaseline.h"
#include "bench/XObserver.h"
#include "bench/XSession.h"
#include "files/LineCipher.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr int kSessions = 9;  // fresh programs: small logs, the large record log, the large frame log in turn
constexpr int kInstrumentedSessions = 4;     // fresh instrumented programs, for the timelines
constexpr int kLaterClicks = 5;              // unit starts after the first, in each session
constexpr int kStartupRounds = 15;           // the program and the two minimal Qt programs started, in turn
constexpr int kRunMs = 1100;                 // a run lasts past its first tick, so that Stop writes a record
constexpr int kReadingMs = 300;              // the learner looks at a screen before clicking on it
constexpr int kPeakAfterMs = 300;            // the peak memory is read this long after a window's first pixels
constexpr int kBaselineRounds = 21;          // runs of the read baseline beside each session, their median taken
constexpr std::size_t kBigLog = 100u << 20;  // each of the two record logs, or the frame log
constexpr std::uint32_t kReturn = 0xff0d;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double ms(long long nanos) { return static_cast<double>(nanos) * 1e-6; }

// A data folder as a learner's after some weeks: the user file, the largest unit's removal list,
// a record log of the given size in each of its two forms and a frame log of its own size.
class DataFolder {
public:
    DataFolder(std::size_t logBytes, std::size_t frameLogBytes) {
        makeFolder(folder_ / "data");
        writeFile(folder_ / "data/user.txt", "Learner\r\n 5 \r\n");
        writeFile(folder_ / ("data/" + std::string(kBenchModule) + kBenchUnit + ".skp"),
                  readFile(benchContent().removalPath()));
        const std::string line =
            "Learner-Mon-12-21-2026-10:15:42-" + std::string(kBenchModule) + "-" + kBenchUnit + "-750-12.35-1.5-0-4.2";
        writeLog(folder_ / "data/record.txt", line + "\r\n", logBytes);
        writeLog(folder_ / "data/record.enc", encryptline(line, kBenchKey) + "\r\n", logBytes);
        writeLog(folder_ / "data/frames.txt",
                 "2026-12-21\t10:15:42\t" + std::string(kBenchModule) + "\t" + kBenchUnit +
                     "\tT\t417\t5be1c0a9\tR\t2315\t840\r\n",
                 frameLogBytes);
    }
    const std::string& path() const { return folder_.path(); }

private:
    static void writeLog(const std::string& path, const std::string& line, std::size_t bytes) {
        std::string chunk;
        while (chunk.size() < (1u << 20) && chunk.size() < bytes) chunk += line;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("cannot write " + path);
        std::size_t written = 0;
        do {
            ssize_t n = ::write(fd, chunk.data(), chunk.size());
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        } while (written < bytes);
        // On the disk before the figures start, as a learner's log long since is: the first sync
        // of an append would otherwise write the whole log out.
        ::fsync(fd);
        ::close(fd);
    }
    TempFolder folder_;
};

const DataFolder& smallLogFolder() {
    static const DataFolder folder(1, 1);
    return folder;
}
const DataFolder& bigLogFolder() {
    static const DataFolder folder(kBigLog, 1);
    return folder;
}
const DataFolder& bigFrameLogFolder() {
    static const DataFolder folder(1, kBigLog);
    return folder;
}

// The X server of the X figures: ./bench.sh starts one (tests/e2e/xvfb.sh) and names it in
// VANTARO_BENCH_DISPLAY. Without one the X figures are left out, with a note on standard error.
const std::string* benchDisplay() {
    static const std::optional<std::string> display = []() -> std::optional<std::string> {
        const char* named = std::getenv("VANTARO_BENCH_DISPLAY");
        if (named && *named) return std::string(named);
        std::fprintf(stderr,
                     "No X server for the X figures: VANTARO_BENCH_DISPLAY names none (./bench.sh starts one)\n");
        return std::nullopt;
    }();
    return display ? &*display : nullptr;
}

std::map<std::string, std::string> onX(const std::string& display) {
    return {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display}};
}

// The steps of a unit start, between the marks the instrumented program's windows give.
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

// One unit start: its time to the screen and, from the instrumented program, each mark's time
// after the release.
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

// A learner at one program: where its hands find the controls, and what it asks the program,
// when the program is the bench's instrumented one.
struct Learner {
    XSession& s;
    bool instrumented;

    ScreenPoint place(const std::string& control) {
        return instrumented ? reportedPlace(s, control) : laidOutPlace(s, control);
    }
    double peakMB() {
        if (instrumented) return static_cast<double>(std::stoll(s.ask("rss", "rss ").substr(4))) / 1024.0;
        if (const long long kb = peakKilobytes(s.child().pid())) return static_cast<double>(kb) / 1024.0;
        throw std::runtime_error("no peak memory for the program");
    }
};

UnitStart startUnit(Learner& learner) {
    XSession& s = learner.s;
    const ScreenPoint button = learner.place("Drill_0");
    s.quiet(kReadingMs);
    const long long released = s.clickAt(button);
    auto [mapped, drawn] = s.shownAndDrawn("Fluency", released);
    UnitStart start;
    start.toScreen = ms(drawn.at - released);
    if (auto notice = s.x().firstMap("Loading", released))
        if (auto noticeDrawn = s.x().firstDrawingIn(*notice); noticeDrawn && noticeDrawn->at <= drawn.at)
            start.noticeDrawn = ms(noticeDrawn->at - released);
    if (learner.instrumented) {
        s.child().send("marks");
        s.waitFor(
            [&] {
                LearnerChild::Line line;
                while (s.child().take(line)) {
                    if (line.text == "end") return true;
                    char name[128];
                    long long at = 0;
                    if (std::sscanf(line.text.c_str(), "mark %127s %lld", name, &at) == 2)
                        start.at.emplace(name, ms(at - released));
                }
                return false;
            },
            "the marks");
    }
    return start;
}

struct SessionFigures {
    double practiceShown = 0;  // the module click to the practice screen's first pixels
    double firstClick = 0;
    std::vector<double> laterClicks;
    std::vector<double> stops;  // Stop to the summary mapped
    double peakMB = 0;
};

// From the module screen on: the module chosen, the largest unit started, and then Stop, Select
// New Unit and the unit started again, over and over.
SessionFigures drill(Learner& learner, int laterClicks) {
    XSession& s = learner.s;
    SessionFigures f;
    const ScreenPoint module = learner.place("Command1_0");
    s.quiet(kReadingMs);
    const long long chosen = s.clickAt(module);
    f.practiceShown = ms(s.shownAndDrawn("Practice", chosen).second.at - chosen);
    UnitStart first = startUnit(learner);
    f.firstClick = first.toScreen;
    // The same moment as the minimal program's: a while after the window's first pixels.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPeakAfterMs));
    f.peakMB = learner.peakMB();
    if (learner.instrumented) firstStarts().push_back(first);
    for (int i = 0; i < laterClicks; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? kRunMs - kPeakAfterMs : kRunMs));
        // One frame answered and marked, so that Stop appends a frame line besides the record.
        const ScreenPoint answer = learner.place("Answer");
        s.clickAt(answer);
        s.quiet(kReadingMs);
        s.clickAt(answer);
        const long long stopped = s.clickAt(learner.place("Stop"));
        f.stops.push_back(ms(s.mapped("Summary", stopped).at - stopped));
        const ScreenPoint selectNewUnit = learner.place("Drill");
        s.quiet(kReadingMs);
        s.clickAt(selectNewUnit);
        UnitStart later = startUnit(learner);
        f.laterClicks.push_back(later.toScreen);
        if (learner.instrumented) laterStarts().push_back(later);
    }
    return f;
}

// The program itself, as a learner starts it: the data folder typed into the folder chooser, the
// welcome box answered with Return (Yes), then the drill.
SessionFigures programSession(XObserver& x, const std::string& display, const DataFolder& data) {
    LearnerChild child(VANTARO_PROGRAM, {benchContent().contentFolder()}, onX(display));
    XSession s(x, child);
    s.waitFor([&] { return x.firstMapOfAny(child.startedAt()).has_value(); }, "the folder chooser");
    s.quiet(kReadingMs);
    x.type(data.path());
    x.key(kReturn);
    const long long typed = monotonicNanos();
    s.mapped("Pellwick", typed);
    s.quiet(kReadingMs);
    x.key(kReturn);
    Learner learner{s, false};
    return drill(learner, kLaterClicks);
}

// The bench's instrumented program: the program's own wiring with a learner who answers its
// dialogs and a channel that says where a control is and what happened inside. The first session
// checks that the laid-out places the program sessions click are where the controls are.
SessionFigures instrumentedSession(XObserver& x, const std::string& display, const DataFolder& data, bool checkPlaces) {
    const BenchContent& c = benchContent();
    LearnerChild child(selfProgram(), {kChildFlag, "xsession", c.contentFolder(), data.path()}, onX(display));
    XSession s(x, child);
    Learner learner{s, true};
    if (!checkPlaces) {
        SessionFigures f = drill(learner, kLaterClicks);
        child.send("quit");
        child.wait();
        return f;
    }
    // The same drill, each click's place asked both ways first.
    auto check = [&](const std::string& control) {
        const ScreenPoint said = reportedPlace(s, control);
        const ScreenPoint laid = laidOutPlace(s, control);
        if (said.x != laid.x || said.y != laid.y)
            throw std::runtime_error("the bench's layout of " + control + " is not where the program has it");
    };
    check("Command1_0");
    SessionFigures f = drill(learner, 0);
    check("Answer");
    check("Stop");
    s.clickAt(reportedPlace(s, "Stop"));
    check("Drill");
    s.clickAt(reportedPlace(s, "Drill"));
    check("Drill_0");
    child.send("quit");
    child.wait();
    return f;
}

// Run as a benchmark, a failure is the figure's error, not the end of the bench run.
template <typename Body>
void guarded(benchmark::State& state, Body body) {
    const std::string* display = benchDisplay();
    if (!display) {
        state.SkipWithError("no X server");
        return;
    }
    try {
        body(*display);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        state.SkipWithError(e.what());
    }
}

// Sessions in a row; one that misses a deadline (a machine under load) runs again, once.
template <typename Session>
void sessions(int count, Session run) {
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        try {
            run(i);
        } catch (const std::exception& e) {
            if (++failures > 1) throw;
            std::fprintf(stderr, "A session failed and runs again: %s\n", e.what());
            --i;
        }
    }
}

// The unit start clicked in the program itself: the first click in a fresh process and the later
// ones, to the drill window's first pixels on the screen; Stop to the summary mapped, with a small
// record log and with a 100 MB one, and with a 100 MB frame log (sessions in turn); the peak memory with the largest
// unit started; and, so that no wait is only moved, the module click to the practice screen's pixels.
void BM_XUnitStart(benchmark::State& state) {
    guarded(state, [&](const std::string& display) {
        XObserver x(display);
        const DataFolder& smallLog = smallLogFolder();
        const DataFolder& bigLog = bigLogFolder();
        const DataFolder& bigFrameLog = bigFrameLogFolder();
        std::vector<double> practice, first, later, stopSmall, stopBig, stopBigFrames, peak, readTwice, readOnce;
        ReadBaseline baseline(benchContent().unitPath());
        for (auto _ : state) {
            sessions(kSessions, [&](int i) {
                // The baseline beside each session, on the same processors and load, warm as the
                // session's own reading is not.
                readTwice.push_back(ms(baseline.medianNanos(2, kBaselineRounds)));
                readOnce.push_back(ms(baseline.medianNanos(1, kBaselineRounds)));
                const int kind = i % 3;  // 0 small logs, 1 the large record log, 2 the large frame log
                SessionFigures f = programSession(x, display, kind == 1 ? bigLog : kind == 2 ? bigFrameLog : smallLog);
                practice.push_back(f.practiceShown);
                first.push_back(f.firstClick);
                later.insert(later.end(), f.laterClicks.begin(), f.laterClicks.end());
                std::vector<double>& stops = kind == 1 ? stopBig : kind == 2 ? stopBigFrames : stopSmall;
                stops.insert(stops.end(), f.stops.begin(), f.stops.end());
                peak.push_back(f.peakMB);
            });
            state.SetIterationTime(median(first) * 1e-3);
        }
        state.counters["practice_shown_ms"] = median(practice);
        state.counters["first_click_ms"] = median(first);
        state.counters["later_click_ms"] = median(later);
        state.counters["stop_small_log_ms"] = median(stopSmall);
        state.counters["stop_100MB_log_ms"] = median(stopBig);
        state.counters["stop_100MB_frames_ms"] = median(stopBigFrames);
        state.counters["peak_MB"] = median(peak);
        state.counters["read_baseline_ms"] = median(readTwice);
        state.counters["read_baseline_one_pass_ms"] = median(readOnce);
    });
}

// The same unit starts in the instrumented program, for the timelines of what happens inside.
void BM_XUnitStartInstrumented(benchmark::State& state) {
    guarded(state, [&](const std::string& display) {
        XObserver x(display);
        std::vector<double> first, later;
        for (auto _ : state) {
            sessions(kInstrumentedSessions, [&](int i) {
                SessionFigures f = instrumentedSession(x, display, smallLogFolder(), i == 0);
                first.push_back(f.firstClick);
                later.insert(later.end(), f.laterClicks.begin(), f.laterClicks.end());
            });
            state.SetIterationTime(median(first) * 1e-3);
        }
        state.counters["first_click_ms"] = median(first);
        state.counters["later_click_ms"] = median(later);
    });
}

// Process start to the folder chooser mapped, beside a minimal Qt program's start to its one
// window mapped and a minimal Qt program's start to the same folder chooser mapped, started in
// turn; and the minimal program's peak memory.
void BM_XStartup(benchmark::State& state) {
    guarded(state, [&](const std::string& display) {
        XObserver x(display);
        const std::string tiny = siblingProgram("vantaro_bench_tinyqt");
        const std::string chooser = siblingProgram("vantaro_bench_tinychooser");
        std::vector<double> program, minimal, minimalChooser, minimalPeak;
        auto mappedAfterStart = [&](LearnerChild& child) {
            XSession s(x, child);
            std::optional<XObserver::Record> map;
            s.waitFor([&] { return (map = x.firstMapOfAny(child.startedAt())).has_value(); }, "a window mapped");
            return ms(map->at - child.startedAt());
        };
        for (auto _ : state) {
            for (int i = 0; i < kStartupRounds; ++i)
                for (int turn = 0; turn < 3; ++turn) {
                    x.drain();
                    x.clearRecords();
                    switch ((turn + i) % 3) {
                        case 0: {
                            // The program on the bench's content; it ends with its chooser open.
                            LearnerChild child(VANTARO_PROGRAM, {benchContent().contentFolder()}, onX(display));
                            program.push_back(mappedAfterStart(child));
                            break;
                        }
                        case 1: {
                            LearnerChild child(tiny, {"stay"}, onX(display));
                            minimal.push_back(mappedAfterStart(child));
                            // Its peak at the moment the program's is read: a while after the
                            // window's first pixels, read from /proc the same way.
                            XSession s(x, child);
                            const XObserver::Record map = *x.firstMapOfAny(child.startedAt());
                            s.waitFor([&] { return x.firstDrawingIn(map).has_value(); }, "the label drawn");
                            std::this_thread::sleep_for(std::chrono::milliseconds(kPeakAfterMs));
                            minimalPeak.push_back(static_cast<double>(peakKilobytes(child.pid())) / 1024.0);
                            child.send("quit");
                            child.wait();
                            break;
                        }
                        default: {
                            LearnerChild child(chooser, {}, onX(display));
                            minimalChooser.push_back(mappedAfterStart(child));
                            break;
                        }
                    }
                }
            state.SetIterationTime(median(program) * 1e-3);
        }
        state.counters["chooser_mapped_ms"] = median(program);
        state.counters["minimal_mapped_ms"] = median(minimal);
        state.counters["minimal_chooser_mapped_ms"] = median(minimalChooser);
        state.counters["minimal_peak_MB"] = median(minimalPeak);
    });
}

void printTimeline(const char* title, const std::vector<UnitStart>& starts) {
    if (starts.empty()) return;
    std::printf("\n%s (medians of %zu, ms after the click's release)\n", title, starts.size());
    auto at = [](const UnitStart& s, const char* mark) -> std::optional<double> {
        if (!*mark) return std::nullopt;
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
    for (const UnitStart& s : starts) {
        total.push_back(s.toScreen);
        if (s.noticeDrawn >= 0) notice.push_back(s.noticeDrawn);
    }
    std::printf("  %-48s %8.2f\n", "click to the drill window's first pixels", median(total));
    if (notice.empty()) std::printf("  the loading notice was never drawn before the drill window\n");
    else
        std::printf("  the loading notice's first pixels at %.2f, in %zu of %zu starts\n", median(notice),
                    notice.size(), starts.size());
}

}  // namespace

void printXTimelines() {
    printTimeline("Timeline of a first click in a fresh process, on X", firstStarts());
    printTimeline("Timeline of a later click, on X", laterStarts());
    std::fflush(stdout);
}

// Each runs its many fresh processes once and reports their medians: one repetition, whatever
// the command line asks.
BENCHMARK(BM_XStartup)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XUnitStart)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XUnitStartInstrumented)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
