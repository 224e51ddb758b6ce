#pragma once
#include <string>

class Boxes;
class Disk;
class Clock;
class Locale;
class Random;
class ProgramEnd;
class Speech;

// The platform the logic works through, and the settings of this run.
struct Services {
    Boxes& boxes;
    Disk& disk;
    Clock& clock;
    Locale& locale;
    Random& random;
    ProgramEnd& end;
    std::string cipherkey;
    std::string commandline;    // the program's arguments joined by single blanks
    std::string programfolder;  // the folder of the executable
    Speech* speech = nullptr;   // text read aloud; null: none at all
};
