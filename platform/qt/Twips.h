#pragma once
#include <QFont>
#include <QRect>
#include <QString>

// Layouts are given in twips; a logical pixel is 15 twips.
constexpr int twips(int t) { return (t >= 0 ? t + 7 : t - 7) / 15; }
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

struct FontSpec {
    const char* family;
    double points;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
// The font asked for by family and size; a family the system lacks falls back to its metric twin.
QFont fontOf(const FontSpec& spec);
