#pragma once
#include <string>

class Module1;

// The record line of the run just ended, as the plain log holds it.
std::string recordLine(Module1& m);
// Appends the run's record line to data/record.txt and, enciphered, to data/record.enc.
void writerecord(Module1& m);
