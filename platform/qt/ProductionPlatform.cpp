/*
 * Asks Qt for the executable's folder, so the application object must exist.
 */
#include "platform/qt/ProductionPlatform.h"

#include <QCoreApplication>

#include "platform/qt/QtText.h"

std::string ProductionPlatform::programFolder() { return pathOf(QCoreApplication::applicationDirPath()); }
