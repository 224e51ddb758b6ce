/*
 * The hook and both flushes must precede std::_Exit, which runs no destructors or atexit handlers.
 */
#include "platform/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

void ProcessEnd::endWith(int status) {
    if (beforeEnd_) beforeEnd_();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
