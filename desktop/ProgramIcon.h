#pragma once
#include <QIcon>

// The program's icon, drawn in desktop/vantaro.svg and rendered at 48 and 256 pixels when built,
// built into the program as the pixels of those renderings: the program started from its build
// folder shows it too, and no start decodes it.
QIcon programIcon();

// Every window of the application carries the program's icon, and the desktop learns which menu
// entry the application belongs to ("vantaro" for vantaro.desktop); under Wayland the window's
// icon comes from there. Needs a QGuiApplication.
void useProgramIdentity(const char* desktopEntry);
