/*
 * Builds one text line from a run's figures and appends it to a plain log and an enciphered one.
 * Each action goes through the caller's FileSteps as its own step, and the file numbers and the
 * line live outside the steps, so that a later step works with what the earlier ones left.
 */
#include "files/RecordLog.h"

#include "files/FileSteps.h"
#include "files/LineCipher.h"
#include "files/NumberForms.h"
#include "platform/Disk.h"
#include "platform/TextCode.h"

namespace {

// A whole number with at least `width` digits, zeros in front.
std::string padded(int value, std::size_t width) {
    // The width counts digits alone and the minus sign comes on top: -5 at width 3 gives "-005".
    std::string text = std::to_string(value < 0 ? -value : value);
    // The sizes are unsigned, so without the test a text longer than the width would make the
    // difference wrap to a huge count.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

}  // namespace

std::string recordLine(const RecordFields& f) {
    const DateTime& now = f.when;
    const std::string weekday(firstCharacters(f.weekdayName, 3));
    const std::string date = padded(now.month, 2) + "-" + padded(now.day, 2) + "-" + padded(now.year, 4);
    const std::string time = padded(now.hour, 2) + ":" + padded(now.minute, 2) + ":" + padded(now.second, 2);
    const std::string fields[] = {
        f.username,
        weekday,
        date,
        time,
        f.module,
        f.unit,
        logNumber(f.framesleft),
        logNumber(f.rightPerMinute),
        logNumber(f.wrongPerMinute),
        logNumber(f.removedPerMinute),
        logNumber(f.minutes),
    };
    std::string line;
    // Fields are joined as they are, without escaping; the date brings two hyphens of its own, and
    // a negative number brings its sign.
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) line += '-';
        line += fields[i];
    }
    return line;
}

void appendRecord(Disk& disk, const std::string& plainPath, const std::string& encipheredPath,
                  const std::function<std::string()>& makeLine, const std::string& key, FileSteps& steps) {
    int plain = 0;
    int enciphered = 0;
    std::string line;
    steps.step([&] { plain = disk.open(plainPath, OpenMode::Append); });
    steps.step([&] { enciphered = disk.open(encipheredPath, OpenMode::Append); });
    // The line is encoded once, so the second log enciphers the very bytes the first one holds.
    steps.step([&] { line = encodeForWriting(makeLine()); });
    steps.step([&] { disk.writeLine(plain, line); });
    steps.step([&] { disk.writeLine(enciphered, encryptline(line, key)); });
    // Closing a log whose opening was skipped is no error: there is nothing to close.
    steps.step([&] {
        if (plain != 0) disk.close(plain);
    });
    steps.step([&] {
        if (enciphered != 0) disk.close(enciphered);
    });
}
