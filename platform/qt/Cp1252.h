#pragma once
#include <QString>
#include <string>

// The one conversion between the program's Windows-1252 bytes and Qt's text. A character that
// Windows-1252 cannot hold becomes "?".
QString fromCp1252(const std::string& bytes);
std::string toCp1252(const QString& text);
