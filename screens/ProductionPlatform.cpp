/*
 * Gathers the services of one run from the platform's own members, the cipher key setting and the
 * executable's folder, which Qt can tell once the application object exists.
 */
#include "screens/ProductionPlatform.h"

#include <QCoreApplication>

#include "core/Settings.h"
#include "platform/qt/QtText.h"

Services ProductionPlatform::services(const std::string& commandline) {
    return Services{boxes,
                    disk,
                    clock,
                    locale,
                    random,
                    end,
                    cipherKeySetting(),
                    commandline,
                    pathOf(QCoreApplication::applicationDirPath())};
}
