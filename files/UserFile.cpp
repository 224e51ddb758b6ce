/*
 * Turns the two lines of the user file into a name and a limit, and back. Identification uses
 * readStoredName and writeNewUserFile, which run each disk call as a step; readStoredLimit and
 * rewriteUserFile call the disk directly and throw content errors. Limits travel in seconds but
 * are stored in minutes, with -1 for no limit in both, so limitLine and timelimitFromLine must
 * agree on that value.
 */
#include "files/UserFile.h"

#include <cmath>

#include "files/FileSteps.h"
#include "files/InputFile.h"
#include "files/NumberForms.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

namespace {

// The user file opened for reading, after the look that tells a missing file from others.
InputFile openForReading(Disk& disk, const std::string& path) {
    if (!disk.fileExists(path)) throw ProgramError::content(path, 0, "The user file does not exist.");
    return InputFile(disk, path);
}

}  // namespace

std::string nameLine(const std::string& username) { return encodeForWriting(username); }

std::string nameOfLine(const std::string& line1) { return decodeByRule(withoutByteOrderMark(line1)); }

// The -1 has to bypass the division, or no limit would be stored as a small negative fraction. An
// ordinary limit of 90 seconds becomes 1.5.
std::string limitLine(double timelimitSeconds) {
    return fileNumber(timelimitSeconds == -1 ? -1.0 : timelimitSeconds / 60.0);
}

double timelimitFromLine(const std::string& line2) {
    double seconds = leadingNumber(line2) * 60.0;
    // Minutes near the largest number have no limit in seconds; "inf" would be written back.
    if (!std::isfinite(seconds)) throw ProgramError::of(errnum::Overflow);
    // A stored -1 has just become -1 * 60 = -60, which is turned back into the mark for no limit.
    return seconds == -60 ? -1 : seconds;
}

std::string readStoredName(Disk& disk, const std::string& path, FileSteps& steps) {
    std::string name;
    int file = 0;
    steps.step([&] { file = disk.open(path, OpenMode::Input); });
    steps.step([&] { name = nameOfLine(disk.readLine(file)); });
    steps.step([&] { disk.close(file); });
    return name;
}

void writeNewUserFile(Disk& disk, const std::string& path, const std::string& username, FileSteps& steps) {
    int file = 0;
    steps.step([&] { file = disk.open(path, OpenMode::Output); });
    steps.step([&] { disk.writeLine(file, nameLine(username)); });
    // The default goes in as 15 * 60 = 900 seconds, and limitLine divides it back to 15.
    steps.step([&] { disk.writeLine(file, limitLine(kDefaultLimitMinutes * 60)); });
    steps.step([&] { disk.close(file); });
}

StoredLimit readStoredLimit(Disk& disk, const std::string& path) {
    InputFile user = openForReading(disk, path);
    if (disk.atEnd(user.number())) throw ProgramError::content(path, 1, "The user file is empty.");
    disk.readLine(user.number());  // the name; identification has used it
    if (disk.atEnd(user.number()))
        throw ProgramError::content(path, 2, "The user file has no line 2 with the last time limit.");
    std::string line2 = disk.readLine(user.number());
    user.close();

    StoredLimit limit;
    // Parsed here first so that a number too large to read is reported with its file and line.
    // timelimitFromLine then parses the same text again, and what is left to fail is the
    // multiplication: 1e307 minutes can be read, but 60 times that overflows.
    try {
        limit.minutes = leadingNumber(line2);
    } catch (const ProgramError&) {
        throw ProgramError::content(path, 2, "The time limit is too large a number.");
    }
    limit.seconds = timelimitFromLine(line2);
    return limit;
}

PendingClose rewriteUserFile(Disk& disk, const std::string& path, double timelimitSeconds) {
    std::string name;
    {
        // The reader is closed, and its scope ended, before the same path is opened for output.
        InputFile user = openForReading(disk, path);
        if (disk.atEnd(user.number())) throw ProgramError::content(path, 1, "The user file is empty.");
        name = disk.readLine(user.number());
        user.close();
    }
    int file = disk.open(path, OpenMode::Output);
    disk.writeLine(file, name);  // the name's bytes as they were, in whichever code
    disk.writeLine(file, limitLine(timelimitSeconds));
    // Made before closeAll, while the number still belongs to an open file.
    PendingClose replaced(disk, file);
    disk.closeAll();
    return replaced;
}
