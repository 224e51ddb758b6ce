#include "files/FileLines.h"

#include "files/InputFile.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"

ProgramError aboutFile(const ProgramError& error, const std::string& path) {
    // A path already in the error is kept; otherwise only the path is added.
    if (!error.file().empty()) return error;
    return ProgramError(error.number(), error.description(), path, error.line());
}

std::vector<std::string> readFileLines(Disk& disk, const std::string& path, LineEnd* end) {
    std::vector<std::string> lines;
    try {
        InputFile file(disk, path);
        while (!disk.atEnd(file.number())) lines.push_back(disk.readLine(file.number()));
        if (end) {
            const LineEndsRead ends = disk.lineEndsRead(file.number());
            *end = ends.lf > 0 && ends.crlf == 0 && ends.cr == 0 ? LineEnd::Lf : LineEnd::CrLf;
        }
        file.close();
    } catch (const ProgramError& e) {
        throw aboutFile(e, path);
    }
    return lines;
}

void writeFileLines(Disk& disk, const std::string& path, const std::vector<std::string>& lines, LineEnd end) {
    try {
        const int file = disk.open(path, end == LineEnd::Lf ? OpenMode::OutputLf : OpenMode::Output);
        // A failed write leaves the replacement open: closing it would put the half of it in place.
        for (const auto& line : lines) disk.writeLine(file, line);
        disk.close(file);
    } catch (const ProgramError& e) {
        throw aboutFile(e, path);
    }
}
