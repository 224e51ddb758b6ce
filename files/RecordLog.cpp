#include "files/RecordLog.h"

#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
#include "drill/RunFigures.h"
#include "files/LineCipher.h"
#include "files/NumberForms.h"
#include "platform/Clock.h"
#include "platform/Disk.h"
#include "platform/Locale.h"
#include "platform/TextCode.h"

namespace {

constexpr int kDiskBox = 500;
constexpr int kUnexpectedBox = 501;

// A whole number with at least `width` digits, zeros in front.
std::string padded(int value, std::size_t width) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

}  // namespace

std::string recordLine(Module1& m) {
    const RunFigures figures = runFigures(m.s);
    const DateTime now = m.sys.clock.now();
    const std::string weekday(firstCharacters(m.sys.locale.weekdayName(now.weekday), 3));
    const std::string date = padded(now.month, 2) + "-" + padded(now.day, 2) + "-" + padded(now.year, 4);
    const std::string time = padded(now.hour, 2) + ":" + padded(now.minute, 2) + ":" + padded(now.second, 2);
    const std::string fields[] = {
        m.s.username,
        weekday,
        date,
        time,
        entry(m.s.modulenames, m.s.modulenum),
        entry(m.s.unitnames, m.s.unitnum),
        logNumber(m.s.framesleft),
        logNumber(figures.rightPerMinute),
        logNumber(figures.wrongPerMinute),
        logNumber(figures.removedPerMinute),
        logNumber(figures.minutes),
    };
    std::string line;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) line += '-';
        line += fields[i];
    }
    return line;
}

void writerecord(Module1& m) {
    if (!runFigures(m.s).timed) return;

    Disk& disk = m.sys.disk;
    DiskErrorPolicy policy(m.sys.boxes, m.sys.end, kDiskBox, kUnexpectedBox);
    int plain = 0;
    int enciphered = 0;
    std::string line;
    policy.step([&] { plain = disk.open(m.dataPath("record.txt"), OpenMode::Append); });
    policy.step([&] { enciphered = disk.open(m.dataPath("record.enc"), OpenMode::Append); });
    policy.step([&] { line = encodeForWriting(recordLine(m)); });
    policy.step([&] { disk.writeLine(plain, line); });
    policy.step([&] { disk.writeLine(enciphered, encryptline(line, m.sys.cipherkey)); });
    // Closing a log whose opening was skipped is no error: there is nothing to close.
    policy.step([&] {
        if (plain != 0) disk.close(plain);
    });
    policy.step([&] {
        if (enciphered != 0) disk.close(enciphered);
    });
}
