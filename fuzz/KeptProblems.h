#pragma once
#include <vector>

#include "files/ContentProblems.h"
#include "platform/ProgramError.h"

// The content check's side of a reader: warnings wanted, so the reader takes the check's path,
// and every error and warning kept in the order told, for the target's own invariants.
class KeptProblems : public ContentProblems {
public:
    std::vector<ProgramError> errors;
    std::vector<ProgramError> warnings;
    bool wantsWarnings() const override { return true; }

protected:
    void onError(const ProgramError& e) override { errors.push_back(e); }
    void onWarning(const ProgramError& e) override { warnings.push_back(e); }
};
