/*
 * Hands out one shared object, made thread-safely at the first call.
 */
#include "platform/SystemCalls.h"

SystemCalls& systemCalls() {
    static SystemCalls calls;
    return calls;
}
