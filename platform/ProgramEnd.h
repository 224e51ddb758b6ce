#pragma once

// Ends the program at once: no window gets a closing event, nothing more runs.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    [[noreturn]] virtual void endNow() = 0;
};
