#pragma once
#include <cstdio>

#include "platform/ProcessEnd.h"

// Says that the program ends, then ends the process as the real program does: for death tests
// of the paths that end the program.
class MarkedEnd : public ProgramEnd {
public:
    static constexpr const char* kMark = "the program ends here";
    [[noreturn]] void endNow() override {
        std::fputs(kMark, stderr);
        real_.endNow();
    }

private:
    ProcessEnd real_;
};
