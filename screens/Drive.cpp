#include "screens/Drive.h"

#include "platform/qt/QtBoxes.h"

Drive::Drive(QtBoxes& boxes) : QWidget(nullptr), boxes_(boxes) { setObjectName(QStringLiteral("Drive")); }

std::string Drive::GetBrowseFolder(const std::string& prompt) {
    winId();  // the chooser's owner needs a native window; it stays hidden
    boxes_.setFolderOwner(this);
    std::string path = boxes_.chooseFolder(prompt);
    boxes_.setFolderOwner(nullptr);
    return path;
}

void Drive::unload() { destroy(); }
