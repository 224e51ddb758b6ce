/*
 * Builds a window with one fixed message and asks the base class to keep its image while hidden.
 */
#include "screens/Form3.h"

#include <QLabel>

#include "platform/qt/Twips.h"

Form3::Form3(Module1& m) : ProgramWindow(m, "Form3", "Loading", 5865, 975) {
    keepImageWhileHidden();
    QLabel* message = addLabel(QStringLiteral("Message"), "Please Wait Unit Loading.....", 240, 240, 5535, 495);
    applyFont(message, {"MS Sans Serif", 13.5});
}
