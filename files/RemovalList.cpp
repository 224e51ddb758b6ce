#include "files/RemovalList.h"

#include <cmath>

#include "core/ContentErrors.h"
#include "core/ContentPaths.h"
#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
#include "drill/DrillState.h"
#include "files/NumberForms.h"
#include "files/SafeNames.h"
#include "files/UnitList.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"

namespace {

constexpr int kDiskBox = 507;
constexpr int kUnexpectedBox = 508;

// A number of the list as a 16-bit integer, rounded as a store into one rounds.
std::int16_t toInt16(double value) {
    double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw ProgramError::of(errnum::Overflow);
    return static_cast<std::int16_t>(rounded);
}

}  // namespace

// The names become one file name in the data folder; neither may lead out of it, and two names
// that are each short enough may still make a list name no folder can hold.
void requireUsableNames(const Module1& m) {
    requireSafeNames(m, m.s.modulenum, m.s.unitnum);
    const std::string& module = entry(m.s.modulenames, m.s.modulenum);
    requireFileNameLength(module + entry(m.s.unitnames, m.s.unitnum) + ".skp", unitListPath(m, module));
}

std::string removalListPath(const Module1& m) {
    return m.dataPath(entry(m.s.modulenames, m.s.modulenum) + entry(m.s.unitnames, m.s.unitnum) + ".skp");
}

void appendremoved(Module1& m, std::int16_t frameIndex) {
    try {
        requireUsableNames(m);
    } catch (const ProgramError& error) {
        showContentError(m, error);
        return;
    }
    const std::string path = removalListPath(m);
    Disk& disk = m.sys.disk;
    // A failed append must never end the drill run: every error is offered as a disk fault,
    // OK to try again, Cancel to go on without the line.
    DiskErrorPolicy policy(m.sys.boxes, m.sys.end, kDiskBox, kUnexpectedBox);
    auto asDiskFault = [](const std::function<void()>& action) {
        return [action] {
            try {
                action();
            } catch (const ProgramError&) {
                throw ProgramError::of(errnum::DiskNotReady);
            }
        };
    };
    int file = 0;
    if (!policy.step(asDiskFault([&] { file = disk.open(path, OpenMode::Append); }))) return;
    policy.step(asDiskFault([&] { disk.writeLine(file, fileNumber(frameIndex)); }));
    policy.step(asDiskFault([&] { disk.close(file); }));
}

void loadremoved(Module1& m, DrillState& d) {
    d.removedcount = 0;
    requireUsableNames(m);
    const std::string path = removalListPath(m);
    Disk& disk = m.sys.disk;
    DiskErrorPolicy policy(m.sys.boxes, m.sys.end, kDiskBox, kUnexpectedBox);

    int file = 0;
    double number = 0;  // a skipped read leaves the last number read
    if (policy.test([&] { return disk.fileExists(path); }, true)) {
        policy.step([&] { file = disk.open(path, OpenMode::Input); });
        for (;;) {
            if (policy.test([&] { return disk.atEnd(file); }, false)) {
                policy.step([&] { disk.close(file); });
                break;
            }
            if (d.removedcount >= d.framecount) break;
            ++d.removedcount;
            policy.step([&] { number = disk.readNumber(file); });
            policy.step([&] {
                auto at = static_cast<std::size_t>(d.removedcount);
                if (at >= d.removed.size()) throw ProgramError::of(errnum::SubscriptOutOfRange);
                d.removed[at] = toInt16(number);
            });
        }
    }
    policy.step([&] { disk.closeAll(); });
}
