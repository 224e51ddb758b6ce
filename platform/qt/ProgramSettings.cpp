#include "platform/qt/ProgramSettings.h"

#include <QSettings>

namespace {
const QString kTextSize = QStringLiteral("View/textSize");
const QString kReadAloud = QStringLiteral("View/readAloud");

QSettings store() { return QSettings(QSettings::UserScope, QStringLiteral("Vantaro")); }
}  // namespace

namespace programsettings {

int textSize() {
    bool ok = false;
    const int percent = store().value(kTextSize, 100).toInt(&ok);
    return ok ? percent : 100;
}

void setTextSize(int percent) { store().setValue(kTextSize, percent); }

bool readAloud() { return store().value(kReadAloud, false).toBool(); }

void setReadAloud(bool on) { store().setValue(kReadAloud, on); }

}  // namespace programsettings
