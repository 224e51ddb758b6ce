#include "tools/content/window/RunWindow.h"

#include <QApplication>

#include "desktop/ProgramIcon.h"
#include "platform/PosixDisk.h"
#include "tools/content/window/ContentWindow.h"

int runContentWindow(int argc, char** argv, const std::string& folder, const std::string& key) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("vantaro-content");
    useProgramIdentity("vantaro-content");
    PosixDisk disk;
    ContentWindow window(disk, key);
    if (!folder.empty()) window.openFolder(QString::fromStdString(folder));
    window.show();
    return QApplication::exec();
}
