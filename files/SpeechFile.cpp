#include "files/SpeechFile.h"

#include "files/FileLines.h"
#include "files/InputFile.h"
#include "platform/Disk.h"
#include "platform/TextCode.h"

std::string speechFilePath(const ContentPlace& place, const std::string& module) {
    return place.path(module) + "/" + kSpeechFile;
}

std::string readSpeechLocale(Disk& disk, const std::string& path) {
    if (!disk.fileExists(path)) return {};
    std::string line;
    try {
        // The first line only: the rest of the file is no concern of the voice.
        InputFile file(disk, path);
        if (!disk.atEnd(file.number())) line = disk.readLine(file.number());
        file.close();
    } catch (const ProgramError& e) {
        throw aboutFile(e, path);
    }
    std::string name(withoutByteOrderMark(line));
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}
