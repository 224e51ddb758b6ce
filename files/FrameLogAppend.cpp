#include "files/FrameLogAppend.h"

#include "files/FileSteps.h"
#include "platform/Disk.h"
#include "platform/TextCode.h"

void appendFrameLog(Disk& disk, const std::string& path, const std::function<std::vector<FrameLine>()>& makeLines,
                    FileSteps& steps) {
    std::vector<FrameLine> lines;
    steps.step([&] { lines = makeLines(); });
    if (lines.empty()) return;
    int file = 0;
    std::string text;
    steps.step([&] { file = disk.open(path, OpenMode::Append); });
    steps.step([&] {
        text.clear();
        for (const FrameLine& line : lines) {
            if (!text.empty()) text += "\r\n";
            text += encodeForWriting(frameLogLine(line));
        }
    });
    // The disk ends the last line; the whole text goes in one write, so a cut leaves all or none.
    steps.step([&] { disk.writeLine(file, text); });
    steps.step([&] {
        if (file != 0) disk.close(file);
    });
}
