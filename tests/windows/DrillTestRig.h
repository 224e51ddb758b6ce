/*
 * Puts the program's state at an open module with its units already named, so a window test can
 * start a drill without going through the earlier screens. Each constructor calls atDrillContent
 * first and then sets its own values in the shared state m, so those values stand whatever that
 * call sets. The helper templates below find controls by object name in the windows that Screens
 * builds over the same m.
 */
#pragma once
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <string>

#include "core/Module1.h"
#include "platform/testing/MarkedEnd.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "screens/Screens.h"
#include "tests/support/DrillContent.h"
#include "tests/support/TestWorld.h"

// The program's state and windows over a temporary data folder and the drill fixtures' content.
struct DrillTestRig : TestWorld {
    Screens screens{m};

    DrillTestRig() {
        atDrillContent(m, dir);
        m.s.modulenum = 0;
        const char* units[] = {"Commas", "Order", "Locked", "Long", "Short", "Empty", "Broken", "Single"};
        for (std::size_t i = 0; i < std::size(units); ++i) m.s.unitnames[i] = units[i];
        m.s.encrypted = false;
        m.s.timelimit = -1;
        clock.time = DateTime{2007, 6, 15, 14, 3, 22, 5};
    }
    std::string recordPath() const { return dir / "data/record.txt"; }
    std::string record() const { return pathExists(recordPath()) ? readFile(recordPath()) : std::string(); }
};

// The windows over the same content with the real end of the program, for death tests.
struct EndingRig : TempDir, PlainWorldEnding<MarkedEnd> {
    Screens screens{m};

    EndingRig() {
        atDrillContent(m, dir);
        m.s.unitnames[0] = "Commas";
        m.s.timelimit = 60;
    }
    std::string recordPath() const { return dir / "data/record.txt"; }
};

template <class T>
T* control(QWidget& window, const QString& name) {
    return window.findChild<T*>(name);
}
inline QString labelText(QWidget& window, const QString& name) {
    // A missing label gives a marker text instead of a null pointer, so a failed comparison names
    // the label that was not found.
    QLabel* label = control<QLabel>(window, name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}
