#include "drill/RemovedFrames.h"

#include <algorithm>

#include "core/ContentErrors.h"
#include "core/ContentPaths.h"
#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
#include "drill/DrillState.h"
#include "files/RemovalList.h"
#include "files/SafeNames.h"
#include "files/UnitList.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"

namespace {

constexpr int kDiskBox = 507;
constexpr int kUnexpectedBox = 508;

std::string dataFolder(const Module1& m) { return m.s.datafolder + "data"; }
const std::string& chosenModule(const Module1& m) { return entry(m.s.modulenames, m.s.modulenum); }
const std::string& chosenUnitName(const Module1& m) { return entry(m.s.unitnames, m.s.unitnum); }

}  // namespace

// The names become one file name in the data folder; neither may lead out of it, and two names
// that are each short enough may still make a list name no folder can hold.
void requireUsableNames(const Module1& m) {
    requireSafeNames(m, m.s.modulenum, m.s.unitnum);
    const std::string& module = chosenModule(m);
    requireFileNameLength(removalListName(module, chosenUnitName(m)), unitListPath(m, module));
}

std::string removalListPath(const Module1& m) {
    return removalListPath(dataFolder(m), chosenModule(m), chosenUnitName(m));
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
    policy.step(asDiskFault([&] { disk.writeLine(file, removalLine(frameIndex)); }));
    policy.step(asDiskFault([&] { disk.close(file); }));
}

void loadremoved(Module1& m, DrillState& d) {
    d.removedcount = 0;
    requireUsableNames(m);
    DiskErrorPolicy policy(m.sys.boxes, m.sys.end, kDiskBox, kUnexpectedBox);
    // Row 0 of the table is not used.
    const RemovalList list = readRemovalList(m.sys.disk, dataFolder(m), chosenModule(m), chosenUnitName(m),
                                             d.framecount, d.removed.size() - 1, policy);
    std::copy(list.entries.begin(), list.entries.end(), d.removed.begin() + 1);
    d.removedcount = static_cast<std::int16_t>(list.entries.size());
}
