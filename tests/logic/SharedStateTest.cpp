/*
 * Checks the shared state in w.m.s through its start values, what resetcounts changes, the bounds
 * of entry and the building of paths; each test builds its own World.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace {
using World = PlainWorld;
}  // namespace

TEST(SharedState, StartValues) {
    World w;
    const SharedState& s = w.m.s;
    EXPECT_EQ(s.unitnum, 0);
    EXPECT_EQ(s.modulenum, 0);
    EXPECT_EQ(s.timelimit, 0);
    EXPECT_FALSE(s.encrypted);
    EXPECT_TRUE(s.username.empty());
    for (const auto& n : s.modulenames) EXPECT_TRUE(n.empty());
}

TEST(SharedState, ResetcountsClearsTheRunAndKeepsTheRest) {
    World w;
    SharedState& s = w.m.s;
    // Every field gets a value unlike its expected reset value, so one that resetcounts forgets
    // shows up, as does one it clears wrongly.
    s.unitnum = 3;
    s.numright = 5;
    s.numwrong = 2;
    s.numremoved = 1;
    s.elapsed = 90;
    s.framesleft = 12;
    s.timelimit = 300;
    s.modulenum = 4;
    s.modulenames[0] = "Grammar";
    s.unitnames[3] = "Commas";
    w.m.resetcounts();
    // Not the 0 of the start: -1 is an index that entry refuses with error 9.
    EXPECT_EQ(s.unitnum, -1);
    EXPECT_EQ(s.numright, 0);
    EXPECT_EQ(s.numwrong, 0);
    EXPECT_EQ(s.numremoved, 0);
    EXPECT_EQ(s.elapsed, 0);
    EXPECT_EQ(s.framesleft, 12);
    EXPECT_EQ(s.timelimit, 300);
    EXPECT_EQ(s.modulenum, 4);
    EXPECT_EQ(s.modulenames[0], "Grammar");
    EXPECT_EQ(s.unitnames[3], "Commas");
}

TEST(SharedState, AnIndexOutsideTheTablesIsError9NotAWrap) {
    World w;
    // -1 lies just below the table and 24 just above its last index, 23.
    for (int bad : {-1, 24, 1000}) {
        try {
            entry(w.m.s.unitnames, bad);
            FAIL() << bad;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    EXPECT_NO_THROW(entry(w.m.s.unitnames, 23));
}

TEST(SharedState, DataAndContentPathsUseOneSeparator) {
    World w;
    // One folder ends in a slash and the other does not; neither path may double or lose it.
    w.m.s.datafolder = "/media/floppy/";
    w.m.s.contentfolder = "/srv/content";
    EXPECT_EQ(w.m.dataPath("user.txt"), "/media/floppy/data/user.txt");
    EXPECT_EQ(w.m.contentPath("modules.txt"), "/srv/content/modules.txt");
}
