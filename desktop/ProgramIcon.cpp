/*
 * Builds the icon from embedded resources and applies it to the whole application.
 */
#include "desktop/ProgramIcon.h"

#include <QGuiApplication>
#include <QString>

QIcon programIcon() {
    QIcon icon;
    // Both %1 marks take the size: 48 gives 48x48.
    for (int size : {48, 256}) icon.addFile(QStringLiteral(":/icons/%1x%1/vantaro.png").arg(size), QSize(size, size));
    return icon;
}

void useProgramIdentity(const char* desktopEntry) {
    QGuiApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntry));
}
