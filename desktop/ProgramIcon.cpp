#include "desktop/ProgramIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "desktop/ProgramIconPixels.h"

QIcon programIcon() {
    QIcon icon;
    for (int i = 0; i < kProgramIconPixelsCount; ++i) {
        const ProgramIconPixels& p = kProgramIconPixels[i];
        // The image over the built-in pixels, copied once into the pixmap.
        const QImage image(p.pixels, p.width, p.height, p.bytesPerLine, static_cast<QImage::Format>(p.format));
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void useProgramIdentity(const char* desktopEntry) {
    QGuiApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntry));
}
