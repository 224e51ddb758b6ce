#pragma once
#include <string>

class Module1;
struct DateTime;

// The record line of the run just ended, as UTF-8 text.
std::string recordLine(Module1& m);
// The same, written at the moment given.
std::string recordLine(Module1& m, const DateTime& when);
// Appends the run's record line to data/record.txt and, enciphered, to data/record.enc: in
// Windows-1252 when every character fits, else in UTF-8.
void writerecord(Module1& m);
void writerecord(Module1& m, const DateTime& when);
