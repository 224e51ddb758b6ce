// Run when the program is built: writes the style's own images of the standard icons that the
// folder chooser asks for, at every size the style holds them, as PNG bytes in a C++ source.
// The program's style hands them out undecoded (PreparedIconStyle), so that building the chooser
// no longer decodes them all; they are the pixels Qt's own icons paint.
//
//     vantaro_render_standard_icons OUTPUT.cpp
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <cstdio>

namespace {

// What Qt's folder dialog asks the style for: its tool buttons, its side bar and tree (folders,
// drives, home, computer), its box of buttons.
constexpr QStyle::StandardPixmap kChooserIcons[] = {
    QStyle::SP_ArrowBack,
    QStyle::SP_ArrowForward,
    QStyle::SP_FileDialogToParent,
    QStyle::SP_FileDialogNewFolder,
    QStyle::SP_FileDialogListView,
    QStyle::SP_FileDialogDetailedView,
    QStyle::SP_DirIcon,
    QStyle::SP_DirOpenIcon,
    QStyle::SP_DirClosedIcon,
    QStyle::SP_DirLinkIcon,
    QStyle::SP_DirLinkOpenIcon,
    QStyle::SP_DirHomeIcon,
    QStyle::SP_FileIcon,
    QStyle::SP_FileLinkIcon,
    QStyle::SP_ComputerIcon,
    QStyle::SP_DesktopIcon,
    QStyle::SP_TrashIcon,
    QStyle::SP_DriveHDIcon,
    QStyle::SP_DriveFDIcon,
    QStyle::SP_DriveCDIcon,
    QStyle::SP_DriveDVDIcon,
    QStyle::SP_DriveNetIcon,
    QStyle::SP_DialogOkButton,
    QStyle::SP_DialogCancelButton,
    QStyle::SP_DialogOpenButton,
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    // Built-in images only: no desktop's icon theme of the machine that builds.
    QApplication::setDesktopSettingsAware(false);
    QApplication app(argc, argv);
    QString out;
    out += QStringLiteral("// Made by RenderStandardIcons when the program is built; not edited by hand.\n");
    out += QStringLiteral("#include \"platform/qt/PreparedIconImages.h\"\n\nnamespace {\n");
    QString table;
    int count = 0;
    for (const QStyle::StandardPixmap which : kChooserIcons) {
        const QIcon icon = app.style()->standardIcon(which);
        for (const QSize size : icon.availableSizes()) {
            // At the size the style holds, the pixmap is the style's image itself, unscaled (one
            // image is a little smaller than the size it is held at; it keeps its own).
            const QPixmap pixmap = icon.pixmap(size, 1.0);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!pixmap.toImage().save(&buffer, "PNG")) {
                std::fprintf(stderr, "cannot render standard icon %d at %d\n", int(which), size.width());
                return 1;
            }
            out += QStringLiteral("const unsigned char image%1[] = {").arg(count);
            for (int i = 0; i < png.size(); ++i) {
                if (i % 24 == 0) out += QStringLiteral("\n   ");
                out += QStringLiteral(" %1,").arg(static_cast<unsigned char>(png[i]));
            }
            out += QStringLiteral("\n};\n");
            table += QStringLiteral("    {%1, %2, %3, image%4, sizeof image%4},\n")
                         .arg(int(which))
                         .arg(pixmap.width())
                         .arg(pixmap.height())
                         .arg(count);
            ++count;
        }
    }
    out += QStringLiteral("}  // namespace\n\nconst PreparedIconImage kPreparedIconImages[] = {\n");
    out += table;
    out += QStringLiteral("};\nconst int kPreparedIconImageCount = %1;\n").arg(count);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
