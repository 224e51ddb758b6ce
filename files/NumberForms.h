#pragma once
#include <string>
#include <string_view>

#include "platform/NumberText.h"

// The number forms of the program, each written once. None goes through the C library's locale.

// Messages and the status line: " 15", "-1", " .5", "-.5"; up to 15 significant digits.
std::string plainNumber(double value);
// User file line 2 and removal lists: the plain form and one blank (" 15 ", "-1 ", " .5 ").
std::string fileNumber(double value);
// The record line: no blanks, "." and no zero before the point (".5", "3.33", "0", "-1.5").
std::string logNumber(double value);
// The summary screen: the locale's decimal sign, a zero before it below 1 ("0.5", "0,5", "2").
std::string localeNumber(double value, char decimalSign);
// The minutes box: no blanks, ".", a zero before the point ("0.5", "5", "-1").
std::string minutesBoxNumber(double value);
// Rounded to two decimals, a half going to the even neighbour.
double roundTwoDecimals(double value);
