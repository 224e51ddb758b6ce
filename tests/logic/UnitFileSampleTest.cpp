/*
 * Reads each unit of the sample content from a plain folder and from an enciphered one and checks
 * that both give the same deck. One SampleWorld stands for each folder and turns its list files
 * into names. The plain world's lists drive the loops, and for each unit both worlds run
 * countframes and then loadframes into a DrillState of their own. The two states and the two aim
 * texts are then compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill/DrillState.h"
#include "drill/UnitLoad.h"
#include "files/LineCipher.h"
#include "files/UnitFile.h"
#include "tests/support/TestWorld.h"

namespace {

struct SampleWorld : PlainWorld {
    explicit SampleWorld(bool encrypted) {
        m.s.contentfolder = std::string(VANTARO_SAMPLE) + (encrypted ? "/encrypted" : "/plain");
        m.s.encrypted = encrypted;
        m.s.unitext = encrypted ? ".enc" : ".txt";
    }
    std::vector<std::string> lines(const std::string& path) {
        std::vector<std::string> all;
        int file = disk.open(path, OpenMode::Input);
        while (!disk.atEnd(file)) all.push_back(disk.readLine(file));
        disk.close(file);
        return all;
    }
    std::vector<std::string> units(const std::string& module) {
        auto names = lines(m.contentPath(module + "/units" + m.s.unitext));
        // The names are enciphered one per line, so each is deciphered on its own before the two
        // lists can be compared.
        if (m.s.encrypted)
            for (auto& n : names) n = decryptline(n, "VTR");
        return names;
    }
};

}  // namespace

// The content that ships reads through both passes, and its enciphered twin gives the same deck.
TEST(UnitFileSample, EveryShippedUnitReadsTheSamePlainAndEnciphered) {
    SampleWorld plain(false);
    SampleWorld enciphered(true);
    auto modules = plain.lines(plain.m.contentPath("modules.txt"));
    ASSERT_FALSE(modules.empty());
    int units = 0;
    for (std::size_t mi = 0; mi < modules.size(); ++mi) {
        auto names = plain.units(modules[mi]);
        // Stops the test on a difference, because the loop below gives the plain names to both
        // worlds.
        ASSERT_EQ(names, enciphered.units(modules[mi])) << modules[mi];
        for (std::size_t ui = 0; ui < names.size(); ++ui) {
            SCOPED_TRACE(modules[mi] + "/" + names[ui]);
            DrillState a;
            DrillState b;
            for (auto* w : {&plain, &enciphered}) {
                // Slot 0 is overwritten for each unit, so both indexes stay 0.
                w->m.s.modulenames[0] = modules[mi];
                w->m.s.unitnames[0] = names[ui];
                w->m.s.modulenum = 0;
                w->m.s.unitnum = 0;
                DrillState& d = w == &plain ? a : b;
                ASSERT_NO_THROW(countframes(w->m, d));
                ASSERT_NO_THROW(loadframes(w->m, d));
            }
            EXPECT_GT(a.framecount, 0);
            EXPECT_EQ(a.framecount, b.framecount);
            EXPECT_EQ(a.shuffle, b.shuffle);
            EXPECT_EQ(a.removable, b.removable);
            EXPECT_EQ(plain.m.s.aimtext, enciphered.m.s.aimtext);
            // An aim line without a leading number gives "0", so equal aims alone would not show
            // that one was read.
            EXPECT_NE(plain.m.s.aimtext, "0");
            for (int f = 0; f < a.framecount; ++f) {
                EXPECT_FALSE(a.frames[f].question.empty()) << f;
                EXPECT_EQ(a.frames[f].question, b.frames[f].question) << f;
                EXPECT_EQ(a.frames[f].answers, b.frames[f].answers) << f;
            }
            ++units;
        }
    }
    // Keeps the test from passing when the unit lists are empty and the inner loop never runs.
    EXPECT_GE(units, 3);
    EXPECT_TRUE(plain.boxes.shown().empty());
    EXPECT_TRUE(enciphered.boxes.shown().empty());
}
