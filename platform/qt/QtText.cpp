/*
 * Converts by Qt's own functions: texts as UTF-8, paths by QFile's file name encoding, which need
 * not be the same.
 */
#include "platform/qt/QtText.h"

#include <QFile>

QString qtText(const std::string& utf8) { return QString::fromStdString(utf8); }

std::string textOf(const QString& text) { return text.toStdString(); }

QString qtPath(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string pathOf(const QString& path) { return QFile::encodeName(path).toStdString(); }
