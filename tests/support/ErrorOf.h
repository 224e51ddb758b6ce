#pragma once
#include <functional>

#include "platform/ProgramError.h"

// The error number an action throws, 0 when it throws none.
inline int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ProgramError& e) {
        return e.number();
    }
    return 0;
}
