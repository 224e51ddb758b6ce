// The class view of a school's shared drive: 100 learners with a year of daily runs each, two
// module/unit pairs a learner (730 record lines), and chart notes (a phase change and an aim).
//   BM_ClassLoad               loadClass: the folder search, every log and notes file read and
//                              parsed, every pair's chart facts (fits, lines, flags); later uses
//                              in one process, so the files are in the system's cache.
//   BM_ClassCsvFreshProcess    vantaro-chart --class FOLDER --csv FILE, a fresh process each time.
//   BM_ClassWindowFreshProcess the class window in a fresh process, from its start to the
//                              table's first paint (the real window on the X server when
//                              DISPLAY is set); the child's peak memory as a counter.
//   BM_QtFloorFreshProcess     the same for a window with an empty table: what any Qt program
//                              pays before it shows a table.
//   BM_ClassWindowInProcess    loadClass, the window made, shown and painted, in a process that
//                              did it before.
#include "chart/bench/ClassBench.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "bench/Child.h"
#include "chart/logic/Calendar.h"
#include "chart/logic/ClassView.h"
#include "chart/tests/SampleLog.h"
#include "chart/view/ClassWindow.h"

namespace chart::bench {
namespace {

constexpr int kLearners = 100;
constexpr int kDays = 365;
const char* const kKey = "VTR";

// The class folder, made once a run of the benchmarks and removed at its end.
class ClassFolder {
public:
    ClassFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantaro-chart-class-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        const int first = dayNumber(2025, 11, 3);
        for (int i = 0; i < kLearners; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Learner %03d", i + 1);
            const std::filesystem::path data = std::filesystem::path(path_) / (i % 2 ? "5b" : "5a") / name / "data";
            std::filesystem::create_directories(data);
            std::string log;
            unsigned seed = 7u * static_cast<unsigned>(i) + 1u;
            auto next = [&seed](int below) {
                seed = seed * 1103515245u + 12345u;
                return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
            };
            for (int d = 0; d < kDays; ++d) {
                const int day = first + d;
                const int words = 10 + d / 12 + next(5), facts = 20 + d / 20 + next(7);
                log += chart::testing::recordLine(name, day, 9 * 3600 + next(3000), "Reading", "Words", 120, words,
                                                  next(4), 0, 60) +
                       "\r\n";
                log += chart::testing::recordLine(name, day, 14 * 3600 + next(3000), "Maths", "Facts", 80, facts,
                                                  next(3), next(2), 60) +
                       "\r\n";
            }
            std::ofstream(data / "record.txt", std::ios::binary) << log;
            std::ofstream(data / "chart.txt", std::ios::binary)
                << "phase\tReading\tWords\t" << isoDate(first + 300) << "\tTimed practice\r\n"
                << "aim\tReading\tWords\t60\t" << isoDate(first + kDays + 30) << "\r\n";
        }
    }
    ~ClassFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const ClassFolder& classFolder() {
    static const ClassFolder folder;
    return folder;
}

// Calls done once the widget has painted for the first time (when the event loop next turns).
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* widget, std::function<void()> done) : done_(std::move(done)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && done_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [f = std::move(done_)] { f(); });
        }
        return false;
    }

private:
    std::function<void()> done_;
};

long maxResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int classWindowChild(int argc, char** argv, const std::string& folder, bool emptyTable) {
    QApplication app(argc, argv);
    const long long appAt = monotonicNanos();
    std::unique_ptr<QMainWindow> window;
    QTableView* table = nullptr;
    if (emptyTable) {
        window = std::make_unique<QMainWindow>();
        table = new QTableView(window.get());
        window->setCentralWidget(table);
        window->resize(1240, 740);
    } else {
        auto classWindow = std::make_unique<ClassWindow>(ClassSource{folder, std::nullopt, kKey, 0, false},
                                                         loadClass(folder, std::nullopt, kKey, 0, false));
        table = classWindow->tableView();
        window = std::move(classWindow);
    }
    const long long madeAt = monotonicNanos();
    long long shownAt = 0;
    FirstPaint watch(table->viewport(), [&] {
        shownAt = monotonicNanos();
        app.quit();
    });
    window->show();
    app.exec();
    std::printf("app %lld\nmade %lld\nshown %lld\nmaxrss %ld\n", appAt, madeAt, shownAt, maxResidentKilobytes());
    return shownAt ? 0 : 1;
}

void BM_ClassLoad(benchmark::State& state) {
    const std::string& folder = classFolder().path();
    std::size_t rows = 0;
    for (auto _ : state) {
        ClassTable table = loadClass(folder, std::nullopt, kKey, 0, false);
        rows = table.rows.size();
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ClassLoad)->Unit(benchmark::kMillisecond);

void BM_ClassCsvFreshProcess(benchmark::State& state) {
    const std::string& folder = classFolder().path();
    const std::string out = folder + "-class.csv";
    for (auto _ : state) {
        ChildResult r = runChild(VANTARO_CHART_EXE, {"--class", folder, "--csv", out});
        state.SetIterationTime(static_cast<double>(monotonicNanos() - r.startedAt) / 1e9);
    }
    std::filesystem::remove(out);
}
BENCHMARK(BM_ClassCsvFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

void freshWindow(benchmark::State& state, bool emptyTable) {
    const std::string& folder = classFolder().path();
    double maxrss = 0, made = 0;
    for (auto _ : state) {
        ChildResult r = runChild(selfProgram(), {kChildFlag, emptyTable ? "qt-floor" : "class-window", folder});
        state.SetIterationTime(static_cast<double>(r.values.at("shown") - r.startedAt) / 1e9);
        made = static_cast<double>(r.values.at("made") - r.values.at("app")) / 1e6;
        maxrss = static_cast<double>(r.values.at("maxrss")) / 1024;
    }
    state.counters["made_ms"] = made;  // after QApplication: read the folder and make the window
    state.counters["peak_MB"] = maxrss;
    state.SetLabel(qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "X server");
}
void BM_ClassWindowFreshProcess(benchmark::State& state) { freshWindow(state, false); }
void BM_QtFloorFreshProcess(benchmark::State& state) { freshWindow(state, true); }
BENCHMARK(BM_ClassWindowFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtFloorFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ClassWindowInProcess(benchmark::State& state) {
    const std::string& folder = classFolder().path();
    for (auto _ : state) {
        ClassWindow window(ClassSource{folder, std::nullopt, kKey, 0, false},
                           loadClass(folder, std::nullopt, kKey, 0, false));
        bool painted = false;
        FirstPaint watch(window.tableView()->viewport(), [&] { painted = true; });
        window.show();
        while (!painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetLabel(qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "X server");
}
BENCHMARK(BM_ClassWindowInProcess)->Unit(benchmark::kMillisecond);

}  // namespace

int runChildMode(int argc, char** argv) {
    if (argc < 4 || std::string(argv[1]) != kChildFlag) return -1;
    const std::string mode = argv[2];
    if (mode == "class-window") return classWindowChild(1, argv, argv[3], false);
    if (mode == "qt-floor") return classWindowChild(1, argv, argv[3], true);
    std::fprintf(stderr, "unknown child mode %s\n", mode.c_str());
    return 2;
}

}  // namespace chart::bench
