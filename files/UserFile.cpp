#include "files/UserFile.h"

#include <cmath>

#include "core/Module1.h"
#include "files/NumberForms.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

std::string userFilePath(const Module1& m) { return m.dataPath("user.txt"); }

std::string nameLine(const std::string& username) { return encodeForWriting(username); }

std::string nameOfLine(const std::string& line1) { return decodeByRule(withoutByteOrderMark(line1)); }

std::string limitLine(double timelimitSeconds) {
    return fileNumber(timelimitSeconds == -1 ? -1.0 : timelimitSeconds / 60.0);
}

double timelimitFromLine(const std::string& line2) {
    double seconds = leadingNumber(line2) * 60.0;
    // Minutes near the largest number have no limit in seconds; "inf" would be written back.
    if (!std::isfinite(seconds)) throw ProgramError::of(errnum::Overflow);
    return seconds == -60 ? -1 : seconds;
}
