#pragma once
#include <QString>
#include <string>

// The one crossing between the programs' texts and Qt's. Texts are UTF-8; paths are the file
// system's bytes, which Qt reads and writes in the file system's encoding.
QString qtText(const std::string& utf8);
std::string textOf(const QString& text);
QString qtPath(const std::string& bytes);
std::string pathOf(const QString& path);
