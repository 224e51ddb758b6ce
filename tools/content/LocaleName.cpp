#include "tools/content/LocaleName.h"

#include <QLocale>
#include <QRegularExpression>

bool knownLocaleName(const std::string& name) {
    static const QRegularExpression form(QStringLiteral("^([a-z]{2,3})(?:_([A-Z]{2}))?$"));
    const QRegularExpressionMatch parts = form.match(QString::fromStdString(name));
    if (!parts.hasMatch()) return false;
    // Qt's locale data (CLDR) falls back to "C" for a language it does not know, and to the
    // language's main territory for a territory it does not know there.
    const QLocale locale(parts.captured(0));
    if (locale.language() == QLocale::C || QLocale::languageToCode(locale.language()) != parts.captured(1))
        return false;
    return parts.captured(2).isEmpty() || QLocale::territoryToCode(locale.territory()) == parts.captured(2);
}
