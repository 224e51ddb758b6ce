#pragma once
#include <functional>
#include <string>

#include "files/FileSteps.h"

class Boxes;
class ProgramEnd;
class ProgramError;

// The common reaction to file errors of a guarded procedure, written as a list of steps.
// A disk error (71, 52) asks for the disk: OK runs the failing step again, Cancel skips it.
// Any other error is reported and ends the program with exit status 1.
class DiskErrorPolicy : public FileSteps {
public:
    DiskErrorPolicy(Boxes& boxes, ProgramEnd& end, int diskBoxNumber, int unexpectedBoxNumber);

    // Runs one step. True when it ran to its end, false when the learner skipped it.
    bool step(const std::function<void()>& action) override;
    // Runs a test. When the learner skips it, the result is whenSkipped: the way into the branch
    // or loop body that the test guards.
    bool test(const std::function<bool()>& condition, bool whenSkipped) override;

    // The box texts, for the guarded procedures' own messages and tests.
    std::string diskErrorText() const;
    std::string unexpectedErrorText(const ProgramError& error) const;

private:
    // True to run the step again, false to skip it; never returns on an unexpected error.
    bool react(const ProgramError& error);

    Boxes& boxes_;
    ProgramEnd& end_;
    int diskNumber_;
    int unexpectedNumber_;
};

// Whether an error number is one the learner can mend by putting the disk back.
bool isDiskError(int number);

// "Error #NNN-Unexpected error # N occured: description" for a procedure's unexpected number.
std::string unexpectedErrorMessage(int boxNumber, const ProgramError& error);
