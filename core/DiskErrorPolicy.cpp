/*
 * Runs file steps so that the user can retry or skip one that meets a disk error. step repeats an
 * action until it succeeds or react says to skip it, and test is built on step, adding a result
 * for the skipped case. The two box numbers given at construction tell the guarded procedures
 * apart in the messages.
 */
#include "core/DiskErrorPolicy.h"

#include "core/Module1.h"
#include "files/NumberForms.h"
#include "platform/Boxes.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramError.h"

bool isDiskError(int number) { return number == errnum::DiskNotReady || number == errnum::BadFileNameOrNumber; }

std::string unexpectedErrorMessage(int boxNumber, const ProgramError& error) {
    return "Error #" + std::to_string(boxNumber) + "-Unexpected error #" + plainNumber(error.number()) +
           " occured: " + error.description();
}

DiskErrorPolicy::DiskErrorPolicy(Boxes& boxes, ProgramEnd& end, int diskBoxNumber, int unexpectedBoxNumber)
    : boxes_(boxes), end_(end), diskNumber_(diskBoxNumber), unexpectedNumber_(unexpectedBoxNumber) {}

std::string DiskErrorPolicy::diskErrorText() const {
    return "Error #" + std::to_string(diskNumber_) + "-Put a floppy disk in the drive";
}

std::string DiskErrorPolicy::unexpectedErrorText(const ProgramError& error) const {
    return unexpectedErrorMessage(unexpectedNumber_, error);
}

bool DiskErrorPolicy::react(const ProgramError& error) {
    if (isDiskError(error.number())) {
        BoxAnswer answer = boxes_.message(diskErrorText(), kProgramTitle, BoxButtons::OkCancel, BoxIcon::Exclamation,
                                          BoxDefault::First);
        return answer == BoxAnswer::Ok;
    }
    boxes_.ok(unexpectedErrorText(error), kProgramTitle, BoxIcon::Critical);
    // endAfterError does not come back, which is why no value is returned on this path.
    end_.endAfterError();
}

bool DiskErrorPolicy::step(const std::function<void()>& action) {
    for (;;) {
        try {
            // A retry runs the whole action again from its start, so an action must bear being
            // repeated after a partial run.
            action();
            return true;
        } catch (const ProgramError& error) {
            if (!react(error)) return false;
        }
    }
}

bool DiskErrorPolicy::test(const std::function<bool()>& condition, bool whenSkipped) {
    bool result = whenSkipped;
    // result is assigned only when condition returns. If it throws a disk error and the user
    // cancels, whenSkipped is still there.
    step([&] { result = condition(); });
    return result;
}
