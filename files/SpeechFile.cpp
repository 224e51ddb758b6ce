#include "files/SpeechFile.h"

#include "files/FileLines.h"
#include "platform/Disk.h"
#include "platform/TextCode.h"

std::string speechFilePath(const ContentPlace& place, const std::string& module) {
    return place.path(module) + "/" + kSpeechFile;
}

std::string readSpeechLocale(Disk& disk, const std::string& path) {
    if (!disk.fileExists(path)) return {};
    const std::vector<std::string> lines = readFileLines(disk, path);
    if (lines.empty()) return {};
    std::string name(withoutByteOrderMark(lines.front()));
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    return name;
}
