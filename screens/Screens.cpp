#include "screens/Screens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <utility>

#include "core/ContentErrors.h"
#include "core/Module1.h"
#include "drill/window/Fluency.h"
#include "platform/Disk.h"
#include "platform/ProgramEnd.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Form3.h"
#include "screens/Maintenance.h"
#include "screens/Summary.h"

namespace {

// Runs a job once, at the turn of the event loop after the window's first paint: the learner
// sees the window by then, and the job keeps them from nothing.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> job) : QObject(&window), job_(std::move(job)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && job_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                std::function<void()> job = std::move(job_);
                deleteLater();
                job();
            });
        }
        return false;
    }

private:
    std::function<void()> job_;
};

}  // namespace

Screens::Screens(Module1& m) : m_(m) {}
Screens::~Screens() = default;

Form1& Screens::form1() {
    if (!form1_) form1_ = std::make_unique<Form1>(m_, *this);
    return *form1_;
}

Form2& Screens::form2() {
    if (!form2_) {
        form2_ = std::make_unique<Form2>(m_, *this);
        new AfterFirstPaint(*form2_, [this] { prepareUnitStart(); });
    }
    return *form2_;
}

Form3& Screens::form3() {
    if (!form3_) form3_ = std::make_unique<Form3>(m_);
    return *form3_;
}

Fluency& Screens::fluency() {
    if (!fluency_) fluency_ = std::make_unique<Fluency>(m_, *this);
    return *fluency_;
}

Summary& Screens::summary() {
    if (!summary_) {
        summary_ = std::make_unique<Summary>(m_, *this);
        summary_->screenrefresh();
    }
    return *summary_;
}

Maintenance& Screens::maintenance() {
    if (!maintenance_) maintenance_ = std::make_unique<Maintenance>(m_, *this);
    return *maintenance_;
}

void Screens::prepareUnitStart() {
    form3().prepareToShow();
    fluency().prepareToShow();
}

void Screens::startUnit(int index, const RunStart& standIn) {
    if (fluency().startUnit(index, standIn)) form2().hide();
}

void Screens::showNotice() {
    Form3& notice = form3();
    notice.show();
    // A window just shown is on the screen only once the window system has mapped it; user
    // input stays queued, so nothing else runs while the unit is read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    notice.repaint();
}

void Screens::hideNotice() { form3().hide(); }

void Screens::practiceAgain() { form2().show(); }

void Screens::summaryAfterRun() {
    fluency().hide();
    Summary& after = summary();
    after.screenrefresh();
    after.show();
}

void Screens::drillErrors(const std::vector<int>& rows) {
    showNotice();
    fluency().startPractice(rows);
    hideNotice();
    if (summary_) summary_->hide();
}

bool Screens::isLoaded(const QWidget* window) const {
    return window && (window == form1_.get() || window == form2_.get() || window == form3_.get() ||
                      window == fluency_.get() || window == summary_.get() || window == maintenance_.get());
}

void Screens::selectNewModule(QWidget& from) {
    runIgnoringErrors([&] { form1().Init(); });
    runIgnoringErrors([&] { from.hide(); });
    runIgnoringErrors([&] {
        if (summary_) summary_->hide();
    });
    runIgnoringErrors([&] { m_.sys.disk.closeAll(); });
    runIgnoringErrors([&] { form1().show(); });
    // Once more after the module screen shows, as the summary's own steps have it.
    runIgnoringErrors([&] { from.hide(); });
}

void Screens::endProgram() {
    // Every window but the module screen ends the program from its own closing; so does this.
    m_.sys.end.endNow();
    std::abort();  // not reached: endNow does not return
}

void Screens::load() { form1(); }
void Screens::Init() { form1().Init(); }
void Screens::show() { form1().show(); }
