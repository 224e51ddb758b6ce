// Run when the program is built: the program's icon, rendered as PNG files, decoded once here
// into the pixels Qt decodes them to, and written as a C++ source. The program's windows then
// take their icon without decoding a PNG at every start.
//
//     vantaro_icon_pixels OUTPUT.cpp PNG...
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp PNG...\n", argv[0]);
        return 2;
    }
    QString out = QStringLiteral(
        "// Made by IconPixels when the program is built; not edited by hand.\n"
        "#include \"desktop/ProgramIconPixels.h\"\n\nnamespace {\n");
    QString table;
    for (int i = 2; i < argc; ++i) {
        const QImage image(QString::fromLocal8Bit(argv[i]));
        if (image.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        out += QStringLiteral("alignas(4) const unsigned char pixels%1[] = {").arg(i);
        const auto* bytes = image.constBits();
        for (qsizetype b = 0; b < image.sizeInBytes(); ++b) {
            if (b % 24 == 0) out += QStringLiteral("\n   ");
            out += QStringLiteral(" %1,").arg(bytes[b]);
        }
        out += QStringLiteral("\n};\n");
        table += QStringLiteral("    {%1, %2, %3, %4, pixels%5},\n")
                     .arg(image.width())
                     .arg(image.height())
                     .arg(image.bytesPerLine())
                     .arg(static_cast<int>(image.format()))
                     .arg(i);
    }
    out += QStringLiteral("}  // namespace\n\nconst ProgramIconPixels kProgramIconPixels[] = {\n") + table +
           QStringLiteral("};\nconst int kProgramIconPixelsCount = %1;\n").arg(argc - 2);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
