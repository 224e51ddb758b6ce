/*
 * Drives the program's own practice and drill windows through a unit start, for benches to time.
 * Construction fills and shows the practice screen and finds its unit button; startUnit() then
 * clicks it, firstFrameShown() checks the outcome, and backToPractice() restores the screen for
 * the next round. The click handler set in open() keeps this object's address, so a PracticeWorld
 * must stay where it was built.
 */
#include "bench/PracticeWorld.h"

#include <QApplication>
#include <QLabel>

#include <stdexcept>

#include "drill/RemovedFrames.h"
#include "drill/UnitLoad.h"
#include "drill/window/Fluency.h"
#include "files/UnitFile.h"
#include "screens/Form2.h"

PracticeWorld::PracticeWorld() { open(); }

PracticeWorld::PracticeWorld(const std::string& contentFolder, const std::string& dataFolder)
    : w(contentFolder, dataFolder) {
    open();
}

void PracticeWorld::open() {
    w.m.s.username = "Learner";
    Form2& form2 = screens.form2();
    form2.Init();
    form2.show();
    QCoreApplication::processEvents();
    Fluency& fluency = screens.fluency();
    standIn_ = fluency.findChild<QLabel*>(QStringLiteral("QuestionBox")) == nullptr;
    if (standIn_) {
        form2.setDrillStart([this, &fluency] {
            DrillState& d = fluency.drill();
            w.random.seedFromClock();
            // The order matters: loading follows the count, ordering needs framecount, and the
            // subtraction needs the removedcount that loadremoved sets.
            countframes(w.m, d);
            loadframes(w.m, d);
            orderByFallingKey(d, w.random);
            loadremoved(w.m, d);
            w.m.s.framesleft = static_cast<std::int16_t>(w.m.s.framesleft - d.removedcount);
            fluency.show();
            return true;
        });
    }
    // Looked up only after the screen is shown, since a button in a hidden window is not visible
    // either.
    unitButton = form2.findChild<QPushButton*>(QStringLiteral("Drill_0"));
    if (!unitButton || !unitButton->isVisible()) throw std::logic_error("the practice screen shows no unit");
}

void PracticeWorld::startUnit() {
    unitButton->click();
    QCoreApplication::processEvents();
}

void PracticeWorld::backToPractice() {
    // Stop ends the run as the learner would; the summary screen then gives way.
    Fluency& fluency = screens.fluency();
    if (fluency.isVisible())
        if (auto* stop = fluency.findChild<QPushButton*>(QStringLiteral("Stop"))) stop->click();
    // Hides whatever else the run left open, so the next start begins from the practice screen
    // alone.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &screens.form2()) window->hide();
    screens.form2().show();
    QCoreApplication::processEvents();
}

bool PracticeWorld::firstFrameShown() {
    Fluency& fluency = screens.fluency();
    // The exact frame count shows that the largest unit was loaded, not merely that a window
    // opened.
    if (!fluency.isVisible() || fluency.drill().framecount != kBenchFrames) return false;
    if (standIn_) return true;
    auto* question = fluency.findChild<QLabel*>(QStringLiteral("QuestionBox"));
    return question && !question->text().isEmpty();
}
