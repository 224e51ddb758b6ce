#include "files/RemovalList.h"

#include <cmath>

#include "files/FileSteps.h"
#include "files/NumberForms.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"

namespace {

constexpr char kPathSeparator = '/';

// A number of the list as a 16-bit integer, rounded as a store into one rounds.
std::int16_t toInt16(double value) {
    double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw ProgramError::of(errnum::Overflow);
    return static_cast<std::int16_t>(rounded);
}

}  // namespace

std::string removalListName(const std::string& module, const std::string& unit) { return module + unit + ".skp"; }

std::string removalListPath(const std::string& dataFolder, const std::string& module, const std::string& unit) {
    return dataFolder + kPathSeparator + removalListName(module, unit);
}

std::string removalLine(std::int16_t frameIndex) { return fileNumber(frameIndex); }

RemovalList readRemovalList(Disk& disk, const std::string& dataFolder, const std::string& module,
                            const std::string& unit, int most, std::size_t room, FileSteps& steps) {
    const std::string path = removalListPath(dataFolder, module, unit);
    RemovalList list;
    int file = 0;
    double number = 0;  // a skipped read leaves the last number read
    if (steps.test([&] { return disk.fileExists(path); }, true)) {
        steps.step([&] { file = disk.open(path, OpenMode::Input); });
        for (;;) {
            if (steps.test([&] { return disk.atEnd(file); }, false)) {
                steps.step([&] { disk.close(file); });
                break;
            }
            if (static_cast<int>(list.entries.size()) >= most) break;
            list.entries.push_back(0);
            steps.step([&] { number = disk.readNumber(file); });
            steps.step([&] {
                if (list.entries.size() > room) throw ProgramError::of(errnum::SubscriptOutOfRange);
                list.entries.back() = toInt16(number);
            });
        }
    }
    steps.step([&] { disk.closeAll(); });
    return list;
}
