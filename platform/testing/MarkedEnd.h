#pragma once
#include <cstdio>

#include "platform/ProcessEnd.h"

// Says that the program ends, then ends the process as the real program does: for death tests
// of the paths that end the program.
class MarkedEnd : public ProgramEnd {
public:
    static constexpr const char* kMark = "the program ends here";
    [[noreturn]] void endWith(int status) override {
        std::fputs(kMark, stderr);
        real_.endWith(status);
    }

private:
    ProcessEnd real_;
};
