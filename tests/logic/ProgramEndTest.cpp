/*
 * Ends a real process in a child, expecting exit code 0 and text already on stderr kept.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/ProcessEnd.h"

TEST(ProgramEndDeathTest, EndsTheProcessAtOnceWithExitCodeZero) {
    ProcessEnd end;
    EXPECT_EXIT(
        {
            std::fputs("flushed before the end", stderr);
            end.endNow();
        },
        ::testing::ExitedWithCode(0), "flushed before the end");
}
