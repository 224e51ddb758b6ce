#include "screens/Summary.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "core/Module1.h"
#include "drill/RunFigures.h"
#include "drill/window/Fluency.h"
#include "files/NumberForms.h"
#include "platform/Locale.h"
#include "platform/NumberText.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "screens/Form2.h"
#include "screens/Screens.h"

namespace {

// addLabel aligns to the left; this replaces the alignment and hands the label back, so the call
// can wrap addLabel.
QLabel* rightAligned(QLabel* label) {
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

// aimtext holds the aim in the locale's form; read it back with the same decimal sign.
double aimValue(const std::string& aimtext, char decimalSign) {
    std::string text = aimtext;
    // With a decimal comma, "12,5" becomes "12.5" before it is read.
    for (char& c : text)
        if (c == decimalSign) c = '.';
    try {
        return leadingNumber(text);
    } catch (const ProgramError&) {
        // An aim that leadingNumber refuses counts as 0, so the refresh goes on to the other
        // figures.
        return 0;
    }
}

// A figure is read as its label and its value ("Right per minute: 12"); the screen shows them
// apart, in two labels.
void figure(QLabel* value, const char* label, const std::string& text) {
    setCaption(value, text);
    const QString name = QString::fromLatin1(label);
    value->setAccessibleName(text.empty() ? name : name + QStringLiteral(": ") + qtText(text));
}

}  // namespace

Summary::Summary(Module1& m, Screens& screens) : ProgramWindow(m, "Summary", "Summary", 9480, 7080), screens_(screens) {
    // Controls without a font of their own take the classic dialog font.
    applyFont(this, {"MS Sans Serif", 8.25});
    UnitCaption_ = addLabel("UnitCaption", "Unit: _______", 2161, 840, 5412, 492);
    applyFont(UnitCaption_, {"MS Sans Serif", 12, true});
    UnitCaption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    addLabel("Label6", "Aim", 2880, 2160, 2295, 255);
    aim_ = rightAligned(addLabel("aim", "", 5820, 2160, 1215, 255));
    // Until the first refresh the value labels are empty: their names are the figures' names.
    aim_->setAccessibleName(QStringLiteral("Aim"));
    addLabel("Label2", "Number of Frames Remaining", 2820, 2640, 2295, 255);
    numframes_ = rightAligned(addLabel("numframes", "", 5820, 2640, 1215, 255));
    numframes_->setAccessibleName(QStringLiteral("Frames remaining"));
    addLabel("Label10", "Number Right Per Minute", 2820, 3120, 2055, 255);
    minright_ = rightAligned(addLabel("minright", "", 5820, 3120, 1215, 255));
    minright_->setAccessibleName(QStringLiteral("Right per minute"));
    addLabel("Label9", "Number Wrong Per Minute", 2820, 3600, 2055, 255);
    minwrong_ = rightAligned(addLabel("minwrong", "", 5820, 3600, 1215, 255));
    minwrong_->setAccessibleName(QStringLiteral("Wrong per minute"));
    addLabel("Label15", "Total Time In Minutes", 2820, 4080, 2055, 255);
    totaltime_ = rightAligned(addLabel("totaltime", "", 5820, 4080, 1215, 255));
    totaltime_->setAccessibleName(QStringLiteral("Total time in minutes"));

    applyFont(addLabel("Label4", "Remember to graph your results!", 2100, 4680, 5295, 495), {"MS Sans Serif", 18});

    QPushButton* exit = addButton("Command1", "Exit", 1073, 5760, 1935, 735);
    Drill_ = addButton("Drill", "Select New _____ Unit", 3233, 5760, 3015, 735);
    QPushButton* module = addButton("Command2", "Select New Module", 6473, 5760, 1935, 735);
    connect(exit, &QPushButton::clicked, this, &Summary::Command1_Click);
    connect(Drill_, &QPushButton::clicked, this, &Summary::Drill_Click);
    connect(module, &QPushButton::clicked, this, &Summary::Command2_Click);

    // Error practice: beneath the three buttons, and a line under the unit, both on this screen
    // only after a run they belong to.
    practice_ = addLabel("PracticeNote", "Error practice: no timing recorded", 2161, 1500, 5412, 255);
    practice_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    practice_->hide();
    DrillErrors_ = addButton("DrillErrors", "&Drill Errors", 3773, 6600, 1935, 375);
    DrillErrors_->hide();
    connect(DrillErrors_, &QPushButton::clicked, this, &Summary::DrillErrors_Click);

    // The logo across the top, with its trademark mark.
    // "TM" stands at the same height as the name, at 5880.
    addLogo({"Label1", 4200, -120, 1335, 735, 48}, {"Label5", 4680, 0, 1452, 732, 36}, 5880);
    applyFont(addLabel("Label7", "TM", 5880, 0, 372, 252), {"MS Sans Serif", 8.25, true, false, true});
}

void Summary::screenrefresh() {
    const char sign = m_.sys.locale.decimalSign();
    Drill_->setText(qtText("Select New " + m_.s.modulecaption + " Unit"));
    setCaption(UnitCaption_, entry(m_.s.unitnames, m_.s.unitnum) + " Unit");
    const RunFigures figures = runFigures(m_.s);
    figure(aim_, "Aim", localeNumber(aimValue(m_.s.aimtext, sign), sign));
    figure(numframes_, "Frames remaining", localeNumber(m_.s.framesleft, sign));
    figure(totaltime_, "Total time in minutes", localeNumber(figures.minutes, sign));
    if (figures.timed) {
        figure(minright_, "Right per minute", localeNumber(figures.rightPerMinute, sign));
        figure(minwrong_, "Wrong per minute", localeNumber(figures.wrongPerMinute, sign));
    }
    showRunKind();
    // The window's description reads the whole result, for a screen reader that reads a window as
    // it opens.
    QStringList result{UnitCaption_->text()};
    if (!practice_->isHidden()) result << practice_->text();
    for (const QLabel* value : {aim_, numframes_, minright_, minwrong_, totaltime_}) result << value->accessibleName();
    setAccessibleDescription(result.join(QStringLiteral(". ")));
    // The keys start on the way on to another unit, not on Exit, which a Return there would press.
    Drill_->setFocus();
}

void Summary::showRunKind() {
    const bool afterRun = screens_.fluencyLoaded();
    const DrillRun* run = afterRun ? &screens_.fluency().run() : nullptr;
    errors_ = run ? run->errorsToDrill() : std::vector<int>{};
    practice_->setVisible(run && run->kind() == RunKind::Practice);
    DrillErrors_->setVisible(!errors_.empty());
}

void Summary::DrillErrors_Click() {
    if (errors_.empty()) return;
    screens_.drillErrors(errors_);
}

void Summary::Command1_Click() { screens_.endProgram(); }

void Summary::Drill_Click() {
    // The counts are reset before the practice screen shows. The labels here keep the old figures
    // until summaryAfterRun refreshes them.
    m_.resetcounts();
    screens_.form2().show();
    hide();
}

// Hiding this window is left to selectNewModule, which takes it as the screen to leave.
void Summary::Command2_Click() { screens_.selectNewModule(*this); }
