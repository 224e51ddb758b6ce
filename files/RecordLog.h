#pragma once
#include <functional>
#include <string>

#include "platform/Clock.h"

class Disk;
class FileSteps;

// The record log: data/record.txt, and data/record.enc with each line enciphered.
inline constexpr const char* kRecordFile = "record.txt";
inline constexpr const char* kEncipheredRecordFile = "record.enc";

// What one record line tells of a run.
struct RecordFields {
    std::string username;
    std::string weekdayName;  // as the locale names it; the line keeps its first three characters
    DateTime when;
    std::string module;
    std::string unit;
    double framesleft = 0;
    double rightPerMinute = 0;
    double wrongPerMinute = 0;
    double removedPerMinute = 0;
    double minutes = 0;
};

// The record line, as UTF-8 text: the fields joined by '-'.
std::string recordLine(const RecordFields& fields);

// Appends a line to both logs, each open, the making of the line, each write and each close a step
// of its own: in Windows-1252 when every character fits, else in UTF-8. The line is made between
// the opens and the writes, so that an error in making it is met as a step's.
void appendRecord(Disk& disk, const std::string& plainPath, const std::string& encipheredPath,
                  const std::function<std::string()>& makeLine, const std::string& key, FileSteps& steps);
