#include "platform/qt/SystemLocale.h"

#include <QLocale>

#include "platform/qt/QtText.h"

char SystemLocale::decimalSign() {
    // The number forms keep to one ASCII sign; any other is written as ".".
    std::string sign = textOf(QLocale::system().decimalPoint());
    return sign.size() == 1 && static_cast<unsigned char>(sign[0]) < 0x80 ? sign[0] : '.';
}

std::string SystemLocale::weekdayName(int weekday) {
    // Qt counts Monday as 1 and Sunday as 7.
    int qtDay = weekday == 0 ? 7 : weekday;
    return textOf(QLocale::system().dayName(qtDay, QLocale::LongFormat));
}
