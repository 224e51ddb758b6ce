#include "files/UserFile.h"

#include <cmath>

#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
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

std::string readStoredName(Module1& m, DiskErrorPolicy& policy) {
    Disk& disk = m.sys.disk;
    const std::string path = userFilePath(m);
    std::string name;
    int file = 0;
    policy.step([&] { file = disk.open(path, OpenMode::Input); });
    policy.step([&] { name = nameOfLine(disk.readLine(file)); });
    policy.step([&] { disk.close(file); });
    return name;
}

void writeNewUserFile(Module1& m, DiskErrorPolicy& policy) {
    Disk& disk = m.sys.disk;
    const std::string path = userFilePath(m);
    int file = 0;
    policy.step([&] { file = disk.open(path, OpenMode::Output); });
    policy.step([&] { disk.writeLine(file, nameLine(m.s.username)); });
    policy.step([&] { disk.writeLine(file, limitLine(kDefaultLimitMinutes * 60)); });
    policy.step([&] { disk.close(file); });
}

StoredLimit readStoredLimit(Module1& m) {
    const std::string path = userFilePath(m);
    Disk& disk = m.sys.disk;
    InputFile user = openForReading(disk, path);
    if (disk.atEnd(user.number())) throw ProgramError::content(path, 1, "The user file is empty.");
    disk.readLine(user.number());  // the name; identification has used it
    if (disk.atEnd(user.number()))
        throw ProgramError::content(path, 2, "The user file has no line 2 with the last time limit.");
    std::string line2 = disk.readLine(user.number());
    user.close();

    StoredLimit limit;
    try {
        limit.minutes = leadingNumber(line2);
    } catch (const ProgramError&) {
        throw ProgramError::content(path, 2, "The time limit is too large a number.");
    }
    limit.seconds = timelimitFromLine(line2);
    return limit;
}

PendingClose rewriteUserFile(Module1& m) {
    const std::string path = userFilePath(m);
    Disk& disk = m.sys.disk;
    std::string name;
    {
        InputFile user = openForReading(disk, path);
        if (disk.atEnd(user.number())) throw ProgramError::content(path, 1, "The user file is empty.");
        name = disk.readLine(user.number());
        user.close();
    }
    int file = disk.open(path, OpenMode::Output);
    disk.writeLine(file, name);  // the name's bytes as they were, in whichever code
    disk.writeLine(file, limitLine(m.s.timelimit));
    PendingClose replaced(disk, file);
    disk.closeAll();
    return replaced;
}
