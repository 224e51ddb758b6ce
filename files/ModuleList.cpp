#include "files/ModuleList.h"

#include <vector>

#include "core/DiskErrorPolicy.h"
#include "core/Identification.h"
#include "core/Module1.h"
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

void listModules(Module1& m, DiskErrorPolicy& policy, ModuleButtons& buttons) {
    Disk& disk = m.sys.disk;
    const std::string path = m.contentPath(kModuleListFile);
    int file = 0;  // stays 0 when the open is skipped: every later use of it is error 52
    int count = 0;
    std::string line;
    bool firstLine = true;
    // Each name is made text as it is read; the captions stand before the last line is read.
    LineByLineText texts;
    std::vector<std::string> names;
    policy.step([&] { file = disk.open(path, OpenMode::Input); });
    // A skipped end test goes on into the loop body, as if more lines followed.
    while (!policy.test([&] { return disk.atEnd(file); }, false)) {
        // A skipped read keeps the line before it, except the switch line: that one would come
        // back at every pair of cancels, add no button, and the list would never end.
        if (!policy.step([&] {
                line = disk.readLine(file);
                if (firstLine) line.erase(0, line.size() - withoutByteOrderMark(line).size());
                firstLine = false;
            }) &&
            isEncryptLine(line))
            line.clear();
        if (isEncryptLine(line)) {
            m.s.encrypted = true;
            m.s.unitext = ".enc";
            continue;
        }
        const std::string& name = names.emplace_back(texts.text(line));
        policy.step([&] { buttons.setButtonCaption(count, name); });
        policy.step([&] { entry(m.s.modulenames, count) = name; });
        ++count;
    }
    // A later line that is no UTF-8 makes the whole list Windows-1252.
    for (int i = 0; i < static_cast<int>(texts.linesToReadAgain()); ++i) {
        const std::string name = decodeText(names[static_cast<std::size_t>(i)], TextCode::Cp1252);
        policy.step([&] { buttons.setButtonCaption(i, name); });
        policy.step([&] { entry(m.s.modulenames, i) = name; });
    }
    policy.step([&] { buttons.hideFrom(count); });
    policy.step([&] { disk.close(file); });
}

void initModuleScreen(Module1& m, ModuleButtons& buttons) {
    m.s.encrypted = false;
    m.s.unitext = ".txt";
    for (;;) {
        DiskErrorPolicy policy(m.sys.boxes, m.sys.end, 505, 506);
        if (identify(m, policy) == Identification::AnotherDisk) continue;
        listModules(m, policy, buttons);
        return;
    }
}
