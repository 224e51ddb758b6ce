#include "screens/Form1.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/ContentErrors.h"
#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "core/ModuleScreen.h"
#include "files/SafeNames.h"
#include "platform/ProgramError.h"
#include "platform/qt/Keyboard.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "screens/Form2.h"
#include "screens/Screens.h"
#include "screens/Summary.h"

namespace {
constexpr int kColumns[] = {840, 2160, 3480, 4800, 6120, 7440};
constexpr int kRows[] = {2760, 3360, 3960, 4560};
// Button index at each place, row by row: the third and fourth places of the second and third
// rows hold 9 before 8 and 15 before 14.
constexpr int kPlaces[4][6] = {
    {0, 1, 2, 3, 4, 5},
    {6, 7, 9, 8, 10, 11},
    {12, 13, 15, 14, 16, 17},
    {18, 19, 20, 21, 22, 23},
};
// Columns lie 1320 apart and rows 600, so with this size a gap of 105 is left both ways.
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 495;
}  // namespace

Form1::Form1(Module1& m, Screens& screens) : ProgramWindow(m, "Form1", "Vantaro", 9480, 6390), screens_(screens) {
    // The window's default font, which the plain labels and the buttons take; the label sizes fit it.
    applyFont(this, {"MS Sans Serif", 8.25});
    // The logo: a large initial and the rest of the name in italics beside it.
    addLogo({"Label1", 4200, 360, 1335, 1095, 48}, {"Label2", 4680, 480, 1455, 1095, 36});
    applyFont(addLabel(QStringLiteral("Label3"), "TM", 5880, 360, 375, 255),
              {"MS Sans Serif", 8.25, true, false, true});
    addLabel(QStringLiteral("Label4"), "(tm)", 5472, 960, 375, 255);
    addLabel(QStringLiteral("Label5"), "August 19th, 2007", 4014, 1320, 1452, 252);
    addLabel(QStringLiteral("Label6"), "Version 1.10", 4194, 1560, 1092, 252);
    addLabel(QStringLiteral("Label7"), "Timed drills for steady practice", 3293, 1800, 2895, 255);
    applyFont(addLabel(QStringLiteral("Label8"), "Click on the Module", 3120, 2160, 3495, 495),
              {"Times New Roman", 20.25});

    std::vector<std::vector<QAbstractButton*>> grid(4);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            const int index = kPlaces[row][column];
            QPushButton* button = addButton(indexedName("Command1", index), "", kColumns[column], kRows[row],
                                            kButtonWidth, kButtonHeight);
            connect(button, &QPushButton::clicked, this, [this, index] { Command1_Click(index); });
            Command1_[static_cast<std::size_t>(index)] = button;
            grid[static_cast<std::size_t>(row)].push_back(button);
        }
    }
    new ButtonGrid(this, std::move(grid));
    QPushButton* exit = addButton(QStringLiteral("Exit"), "Exit", 3720, 5160, 2055, 615);
    connect(exit, &QPushButton::clicked, this, &Form1::Exit_Click);
}

// ModuleButtons is a private base, so the conversion to it is possible only inside this class.
void Form1::Init() { initModuleScreen(m_, *this); }

void Form1::setButtonCaption(int index, const std::string& caption) {
    if (index < 0 || index >= kModuleButtons) throw ProgramError::of(errnum::NoSuchControl);
    QPushButton* button = Command1_[static_cast<std::size_t>(index)];
    button->setText(qtText(caption));
    // A module without a name still has a button a screen reader can name.
    button->setAccessibleName(caption.empty() ? QStringLiteral("Module %1, no name").arg(index + 1) : QString());
}

void Form1::hideFrom(int first) {
    // A negative start hides every button, and one at or past kModuleButtons hides none.
    for (int i = std::max(first, 0); i < kModuleButtons; ++i) Command1_[static_cast<std::size_t>(i)]->hide();
}

void Form1::Command1_Click(int index) {
    const std::string& name = entry(m_.s.modulenames, index);
    try {
        // Comes before any change to the shared state, so a refused module leaves the earlier
        // choice in place and this window open.
        requireSafeNames(m_, index);
    } catch (const ProgramError& e) {
        showContentError(m_, e);
        return;
    }
    // Both must be set before Form2's Init, which looks up its title by modulenum.
    m_.s.modulecaption = name;
    m_.s.modulenum = static_cast<std::int16_t>(index);
    hide();
    Form2& form2 = screens_.form2();
    form2.Init();
    form2.show();
    screens_.summary();
}

void Form1::Exit_Click() { screens_.endProgram(); }
