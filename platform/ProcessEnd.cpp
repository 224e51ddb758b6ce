#include "platform/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

void ProcessEnd::endNow() {
    if (beforeEnd_) beforeEnd_();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
