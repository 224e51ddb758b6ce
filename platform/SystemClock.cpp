/*
 * Reads the wall clock as local calendar fields, and the steady clock as a duration that only
 * makes sense compared with another.
 */
#include "platform/SystemClock.h"

#include <ctime>

DateTime SystemClock::now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime d;
    // tm counts years from 1900 and months from 0.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.weekday = local.tm_wday;
    return d;
}

std::chrono::nanoseconds SystemClock::steadyNow() { return std::chrono::steady_clock::now().time_since_epoch(); }
