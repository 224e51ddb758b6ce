#include "platform/qt/SystemLocale.h"

#include <QLocale>

#include "platform/qt/Cp1252.h"

char SystemLocale::decimalSign() {
    std::string sign = toCp1252(QLocale::system().decimalPoint());
    return sign.size() == 1 ? sign[0] : '.';
}

std::string SystemLocale::weekdayName(int weekday) {
    // Qt counts Monday as 1 and Sunday as 7.
    int qtDay = weekday == 0 ? 7 : weekday;
    return toCp1252(QLocale::system().dayName(qtDay, QLocale::LongFormat));
}
