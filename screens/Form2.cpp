#include "screens/Form2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <vector>

#include "core/ContentErrors.h"
#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "core/UnitNames.h"
#include "core/UserData.h"
#include "drill/window/Fluency.h"
#include "files/NumberForms.h"
#include "files/UnitList.h"
#include "platform/ProgramError.h"
#include "platform/qt/Keyboard.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "screens/Maintenance.h"
#include "screens/Screens.h"

namespace {

const FontSpec kDefaultFont{"MS Sans Serif", 8.25};
const FontSpec kLargeSans{"MS Sans Serif", 18};

constexpr int kColumnLefts[6] = {480, 1920, 3360, 4800, 6240, 7680};
constexpr int kRowTops[4] = {3240, 3840, 4440, 5040};
// Seconds by button index, in the order of the captions in the constructor: index 1, "5 min",
// stores 300. The two lists must stay in step.
constexpr double kLimitSeconds[4] = {60, 300, 600, -1};

// "module" in any case; only ASCII letters fold, whatever the C library's locale.
bool containsModule(const std::string& name) {
    std::string lower = name;
    // Works on a copy, so the caller shows the name with its own capitals.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower.find("module") != std::string::npos;
}

}  // namespace

Form2::Form2(Module1& m, Screens& screens) : ProgramWindow(m, "Form2", "Practice", 9480, 6480), screens_(screens) {
    addLogo({"Label3", 4080, 0, 2055, 1335, 48}, {"Label5", 4553, 120, 1335, 1095, 36});
    QLabel* tm = addLabel(QStringLiteral("Label7"), "TM", 5760, 120, 375, 255);
    applyFont(tm, {"MS Sans Serif", 8.25, true, false, true});

    label2_ = addLabel(QStringLiteral("Label2"), "", 6953, 120, 2175, 495);
    applyFont(label2_, kDefaultFont);
    label2_->setWordWrap(true);

    title_ = addLabel(QStringLiteral("Title"), "", 1193, 960, 7095, 615);
    applyFont(title_, {"Times New Roman", 18});
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    applyFont(addLabel(QStringLiteral("Label1"), "Click on Timer:", 3473, 1560, 2535, 615), kLargeSans);

    const char* limitCaptions[4] = {"1 min", "5 min", "10 min", "No Limit"};
    const int limitLefts[4] = {473, 2153, 3833, 7433};
    const int limitWidths[4] = {1455, 1455, 1455, 1575};
    std::vector<QAbstractButton*> limits;
    for (int i = 0; i < 4; ++i) {
        QPushButton* button =
            addButton(indexedName("Command1", i), limitCaptions[i], limitLefts[i], 2088, limitWidths[i], 495);
        applyFont(button, kLargeSans);
        connect(button, &QPushButton::clicked, this, [this, i] { limitClicked(i); });
        limits.push_back(button);
    }
    new ButtonGrid(this, {limits});

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(twipsRect(5513, 2088, 975, 525));
    text1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyFont(text1_, {"Times New Roman", 18});
    connect(text1_, &QLineEdit::textChanged, this, &Form2::minutesChanged);
    text1_->setAccessibleName(QStringLiteral("Time limit in minutes"));
    // The box stands between "10 min" and "No Limit", and Tab goes there in that order.
    setTabOrder(limits[2], text1_);
    setTabOrder(text1_, limits[3]);

    applyFont(addLabel(QStringLiteral("Label4"), "Min", 6588, 2088, 612, 492), kLargeSans);
    applyFont(addLabel(QStringLiteral("Label6"), "Click on Unit:", 3648, 2640, 2172, 492), kLargeSans);

    std::vector<std::vector<QAbstractButton*>> grid(4);
    for (int k = 0; k < kUnitButtons; ++k) {
        QPushButton* button = addButton(indexedName("Drill", k), "", kColumnLefts[k % 6], kRowTops[k / 6], 1335, 495);
        applyFont(button, kDefaultFont);
        button->hide();  // loadunits shows the ones the module has
        connect(button, &QPushButton::clicked, this, [this, k] { drillClicked(k); });
        drill_[static_cast<std::size_t>(k)] = button;
        grid[static_cast<std::size_t>(k / 6)].push_back(button);
    }
    new ButtonGrid(this, std::move(grid));

    QPushButton* skip = addButton(QStringLiteral("Skip"), "Maintenance", 3360, 5880, 1335, 495);
    QPushButton* command2 = addButton(QStringLiteral("Command2"), "Select New Module", 4920, 5880, 1335, 495);
    QPushButton* exit = addButton(QStringLiteral("Exit"), "Exit", 7680, 5880, 1335, 495);
    for (QPushButton* b : {skip, command2, exit}) applyFont(b, kDefaultFont);
    connect(skip, &QPushButton::clicked, this, &Form2::openMaintenance);
    connect(command2, &QPushButton::clicked, this, [this] { screens_.selectNewModule(*this); });
    connect(exit, &QPushButton::clicked, this, [this] { screens_.endProgram(); });
}

void Form2::report(const ProgramError& error, const std::string& path) { reportUnusableFile(m_, error, path); }

// Each of the three parts has its own try, so a file that cannot be used costs only its part and
// the rest of the screen is still filled.
void Form2::Init() {
    // Declared outside the try so that the handler can name the file.
    std::string listPath;
    try {
        listPath = unitListPath(m_);
        loadunits();
    } catch (const ProgramError& error) {
        report(error, listPath);
    }

    label2_->clear();
    try {
        readTimeLimit();
    } catch (const ProgramError& error) {
        // The limit stays as it was, and the screen says which one that is.
        showStatus();
        report(error, userFilePath(m_));
    }

    try {
        const std::string& module = entry(m_.s.modulenames, m_.s.modulenum);
        // "Algebra" becomes "Algebra Module", while "Module 3" stays as it is.
        setCaption(title_, containsModule(module) ? module : module + " Module");
    } catch (const ProgramError& error) {
        report(error, m_.contentPath("modules.txt"));
    }
}

void Form2::loadunits() {
    int shown = 0;
    // Buttons past the last unit read are hidden, also when the list cannot be read to its end.
    struct HideRest {
        Form2& form;
        int& from;
        ~HideRest() {
            for (int k = from; k < kUnitButtons; ++k) form.drill_[static_cast<std::size_t>(k)]->hide();
        }
    } hideRest{*this, shown};

    loadunitlist(m_, [this, &shown](int index, const std::string& name) {
        QPushButton* button = drill_[static_cast<std::size_t>(index)];
        button->setText(qtText(name));
        // A unit without a name still has a button a screen reader can name.
        button->setAccessibleName(name.empty() ? QStringLiteral("Unit %1, no name").arg(index + 1) : QString());
        button->show();
        shown = index + 1;
    });
}

void Form2::readTimeLimit() {
    // The read finishes before anything is assigned, so an exception here leaves the previous
    // limit untouched for Init to show.
    const StoredLimit limit = readStoredLimit(m_);
    m_.s.timelimit = limit.seconds;
    showStatus();
    text1_->setText(qtText(minutesBoxNumber(limit.minutes)));
}

void Form2::showStatus() {
    // Exactly -1 means no limit; other values are seconds, so 300 is shown as 5 minutes.
    if (m_.s.timelimit == -1) setCaption(label2_, "There is no time limit.");
    else setCaption(label2_, "Current time limit is: " + plainNumber(m_.s.timelimit / 60) + " min");
}

void Form2::limitClicked(int index) {
    m_.s.timelimit = kLimitSeconds[index];
    showStatus();
    // A negative limit has no number of minutes to show, so the box is emptied.
    if (m_.s.timelimit < 0) text1_->clear();
    else text1_->setText(qtText(minutesBoxNumber(m_.s.timelimit / 60)));
}

void Form2::minutesChanged(const QString& text) {
    double minutes = 0;
    try {
        // Runs at every edit, not only when typing is done: entering 15 stores 60 seconds after
        // the 1 and 900 after the 5.
        minutes = leadingNumber(textOf(text));
    } catch (const ProgramError&) {
        return;  // beyond any number: not a limit
    }
    // Minutes too many to count in seconds are no limit either.
    if (minutes > 0 && std::isfinite(minutes * 60)) {
        m_.s.timelimit = minutes * 60;
        showStatus();
    }
}

void Form2::drillClicked(int index) { screens_.startUnit(index, drillStart_); }

void Form2::openMaintenance() {
    Maintenance& maintenance = screens_.maintenance();
    maintenance.show();
    hide();
    // repaint draws at once instead of waiting for the event loop, so the window is painted before
    // the folder is listed.
    maintenance.repaint();
    try {
        // Lists again at each opening, so a window kept from an earlier visit shows the folder's
        // present files.
        maintenance.refreshList();
    } catch (const ProgramError& error) {
        report(error, m_.dataPath(""));
    }
}
