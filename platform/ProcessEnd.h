#pragma once
#include "platform/ProgramEnd.h"

// Ends the process with exit code 0 after flushing standard output and error.
class ProcessEnd : public ProgramEnd {
public:
    [[noreturn]] void endNow() override;
};
