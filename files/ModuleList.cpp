#include "files/ModuleList.h"

#include "files/FileSteps.h"
#include "platform/Disk.h"
#include "platform/TextCode.h"

bool isEncryptLine(const std::string& line) {
    static constexpr std::string_view word = "ENCRYPT";
    if (line.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = line[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

ModuleList readModuleList(Disk& disk, const std::string& folder, FileSteps& steps, ModuleListWatch& watch) {
    const std::string path = folder + '/' + kModuleListFile;
    ModuleList read;
    int file = 0;  // stays 0 when the open is skipped: every later use of it is error 52
    int count = 0;
    std::string line;
    bool firstLine = true;
    // Each name is made text as it is read.
    LineByLineText texts;
    steps.step([&] { file = disk.open(path, OpenMode::Input); });
    // A skipped end test goes on into the loop body, as if more lines followed.
    while (!steps.test([&] { return disk.atEnd(file); }, false)) {
        // A skipped read keeps the line before it, except the switch line: that one would come
        // back at every pair of cancels, add no module, and the list would never end.
        if (!steps.step([&] {
                line = disk.readLine(file);
                if (firstLine) line.erase(0, line.size() - withoutByteOrderMark(line).size());
                firstLine = false;
            }) &&
            isEncryptLine(line))
            line.clear();
        if (isEncryptLine(line)) {
            read.encrypted = true;
            watch.cipherSwitch();
            continue;
        }
        watch.module(count, read.names.emplace_back(texts.text(line)));
        ++count;
    }
    // A later line that is no UTF-8 makes the whole list Windows-1252.
    for (int i = 0; i < static_cast<int>(texts.linesToReadAgain()); ++i) {
        std::string& name = read.names[static_cast<std::size_t>(i)];
        name = decodeText(name, TextCode::Cp1252);
        watch.module(i, name);
    }
    watch.listed(count);
    steps.step([&] { disk.close(file); });
    return read;
}
