// The child of the X figures: the program as its main wires it, on a real X server, with a
// learner who answers its dialogs, and a line channel on which the bench asks where a control
// is on the screen and what happened inside the program. The bench makes the clicks itself, as
// a mouse does, and watches the screen; this side only looks and says.
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSocketNotifier>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/Child.h"
#include "bench/ScriptedLearner.h"
#include "drill/window/Fluency.h"
#include "program/DrillProgram.h"
#include "screens/Form2.h"
#include "screens/Screens.h"

namespace {

// Moments inside the program, by the events its windows receive: a button's release, a window
// shown, exposed, painted, hidden; and the steps of the drill start.
class Marks : public QObject {
public:
    explicit Marks(Screens& screens) : screens_(screens) {}

    void mark(std::string name) { marks_.emplace_back(std::move(name), monotonicNanos()); }
    void print() {
        for (const auto& [name, at] : marks_) std::printf("mark %s %lld\n", name.c_str(), at);
        std::printf("end\n");
        std::fflush(stdout);
        marks_.clear();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonRelease:
                if (qobject_cast<QPushButton*>(watched)) mark("release:" + watched->objectName().toStdString());
                break;
            case QEvent::Show:
            case QEvent::Hide:
                if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                    const bool shown = event->type() == QEvent::Show;
                    std::string name = w->objectName().toStdString();
                    mark((shown ? "show:" : "hide:") + name);
                    if (shown) {
                        painted_.erase(name);
                        exposed_.erase(name);
                        if (name == "Form2") watchPractice();
                    }
                }
                break;
            case QEvent::Expose:
                if (auto* window = qobject_cast<QWindow*>(watched))
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->windowHandle() == window && exposed_.insert(w->objectName().toStdString()).second)
                            mark("expose:" + w->objectName().toStdString());
                break;
            case QEvent::Paint:
                // Only a window on the screen: one drawn off the screen (grab) is no showing.
                if (auto* w = qobject_cast<QWidget*>(watched); w && w->window()->isVisible()) {
                    std::string name = w->window()->objectName().toStdString();
                    if (painted_.insert(name).second) mark("paint:" + name);
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    // The practice screen, once it exists: its drill start in steps, and the end of its handler.
    void watchPractice() {
        if (practiceWatched_) return;
        practiceWatched_ = true;
        Form2& form2 = screens_.form2();
        // What the practice screen calls without a drill start of its own, in marked steps.
        form2.setDrillStart([this] {
            mark("start");
            Fluency& fluency = screens_.fluency();
            mark("built");
            const bool started = fluency.initalizefluency();
            mark("started");
            return started;
        });
        // Connected after the screen's own handler, so it runs when that has returned.
        for (QPushButton* button : form2.findChildren<QPushButton*>())
            if (button->objectName().startsWith(QStringLiteral("Drill_")))
                QObject::connect(button, &QPushButton::clicked, this, [this] { mark("return"); });
    }

    Screens& screens_;
    bool practiceWatched_ = false;
    std::vector<std::pair<std::string, long long>> marks_;
    std::set<std::string> painted_;
    std::set<std::string> exposed_;
};

// The command channel on standard input, one command a line:
//   where NAME  ->  "at NAME x y" (the centre of the visible control on the screen) or "none NAME"
//   marks       ->  "mark NAME t" lines since the last time, then "end"
//   rss         ->  "rss KB", the peak resident memory so far
//   memory      ->  "memory ..." the resident memory now, by kind, as the kernel counts it
//   quit        ->  the program ends at once, as its own end does
class Channel : public QObject {
public:
    explicit Channel(Marks& marks) : marks_(marks), notifier_(STDIN_FILENO, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Channel::readable);
    }

private:
    void readable() {
        char chunk[1024];
        ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) std::_Exit(0);  // the bench is gone
        pending_.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            std::string command = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            run(command);
        }
    }

    void run(const std::string& command) {
        if (command.rfind("where ", 0) == 0) where(command.substr(6));
        else if (command == "marks") marks_.print();
        else if (command == "rss") say("rss " + std::to_string(peakKilobytes()));
        else if (command == "memory") say("memory " + residentByKind());
        else if (command == "quit") {
            std::fflush(stdout);
            std::_Exit(0);
        } else say("unknown " + command);
    }

    void where(const std::string& name) {
        const QString objectName = QString::fromStdString(name);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            auto* control = window->findChild<QWidget*>(objectName);
            if (!control || !control->isVisible()) continue;
            QPoint centre = control->mapToGlobal(control->rect().center());
            say("at " + name + " " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
            return;
        }
        say("none " + name);
    }

    // VmHWM, VmRSS, RssAnon, RssFile and RssShmem, in kB.
    static std::string residentByKind() {
        const auto kilobytes = memoryKilobytes();
        if (kilobytes.empty()) return "-";
        std::string kinds;
        for (const char* kind : {"VmHWM", "VmRSS", "RssAnon", "RssFile", "RssShmem"})
            if (auto it = kilobytes.find(kind); it != kilobytes.end())
                kinds += std::string(kind) + ":" + std::to_string(it->second) + " ";
        return kinds;
    }
    static void say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    Marks& marks_;
    QSocketNotifier notifier_;
    std::string pending_;
};

}  // namespace

int xsessionMode(int argc, char** argv, const std::string& content, const std::string& data) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    DrillProgram program(content);
    ScriptedLearner learner(QFile::decodeName(data.c_str()));
    app.installEventFilter(&learner);
    Marks marks(program.screens());
    app.installEventFilter(&marks);
    Channel channel(marks);
    program.start();
    if (!program.screens().form1Loaded()) {
        std::fprintf(stderr, "the module screen is not shown\n");
        return 1;
    }
    return app.exec();
}
