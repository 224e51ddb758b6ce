#pragma once
#include <cstdlib>

// Ends the program at once: no window gets a closing event, nothing more runs.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // The learner ended the program: exit status 0.
    [[noreturn]] void endNow() {
        endWith(0);
        std::abort();  // not reached: the compiler does not carry noreturn through a virtual call
    }
    // A box that ends the program on an error has been closed: exit status 1.
    [[noreturn]] void endAfterError() {
        endWith(1);
        std::abort();
    }
    [[noreturn]] virtual void endWith(int status) = 0;
};
