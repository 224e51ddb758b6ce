#include "drill/UnitStart.h"

#include <optional>

#include "core/ContentErrors.h"
#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "core/UserData.h"
#include "drill/DrillRun.h"
#include "files/SafeNames.h"
#include "files/UnitFile.h"
#include "files/UserFile.h"
#include "platform/PendingClose.h"
#include "platform/ProgramError.h"

bool startUnit(Module1& m, DrillRun& run, DrillView& view, int index, const RunStart& standIn) {
    try {
        // Both names become file names; a unit that cannot be named is not started, and nothing
        // is written for it.
        requireSafeNames(m, m.s.modulenum, index);
    } catch (const ProgramError& error) {
        reportUnusableFile(m, error, m.contentPath("modules.txt"));
        return false;
    }
    // The user file's flush to the disk, the slowest step of the start on a slow disk, runs while
    // the unit is read; the drill window is on the screen only once the file is whole.
    PendingClose userFile;
    try {
        userFile = rewriteUserFile(m);
    } catch (const ProgramError& error) {
        reportUnusableFile(m, error, userFilePath(m));
        return false;
    }
    m.s.unitnum = static_cast<std::int16_t>(index);

    view.showNotice();
    bool started = false;
    // The run tells what keeps its unit from being read; what escapes it is told once the user
    // file is settled.
    std::optional<ProgramError> startError;
    try {
        started = standIn ? standIn() : run.start();
    } catch (const ProgramError& error) {
        startError = error;
    }
    view.hideNotice();

    bool saved = true;
    try {
        userFile.finish();
    } catch (const ProgramError& error) {
        // The drill window is not painted yet: the learner meets the box over the practice
        // screen, as when the file could not be written at all.
        saved = false;
        if (started) run.abandon();
        reportUnusableFile(m, error, userFilePath(m));
    }
    if (startError) reportUnusableFile(m, *startError, unitFilePath(m));
    return started && saved;
}
