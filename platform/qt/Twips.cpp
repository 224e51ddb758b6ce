#include "platform/qt/Twips.h"

#include <QStringList>
#include <cstring>

QFont fontOf(const FontSpec& spec) {
    QFont font(QString::fromLatin1(spec.family));
    // "MS Sans Serif" is a narrow bitmap face no free system has; the narrow Liberation Sans keeps
    // captions inside the buttons and labels they were measured for.
    if (std::strcmp(spec.family, "MS Sans Serif") == 0)
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow")});
    else if (std::strcmp(spec.family, "Times New Roman") == 0)
        font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    else if (std::strcmp(spec.family, "Courier New") == 0)
        font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}
