/*
 * Checks the order in which a unit's frames are shown: drawing an order, stepping forward and back
 * through it, passing over removed frames, and clearing the state after a run; a last test checks
 * the instruction text per frame type. The walking tests call unit() first, which draws an order
 * and puts the position before its first frame, then go on with next() and previous(). Scripted
 * random keys make a shuffled order predictable, and the recorded hook calls show when a walk
 * reached the end of the deck.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drill/DrillState.h"
#include "drill/FrameInstructions.h"
#include "drill/FrameOrder.h"
#include "platform/testing/TestDoubles.h"

namespace {

// Records what the order asks of the drill window; the reload can stand in for the removal list.
struct RecordingHooks : DeckHooks {
    std::vector<std::string> calls;
    // Runs inside the reload, so a test can change the removal list at the moment the deck ends,
    // before the fresh order is searched.
    std::function<void()> onReload;
    void holdRunClock() override { calls.push_back("stop"); }
    void resumeRunClock() override { calls.push_back("start"); }
    void reloadRemoved() override {
        calls.push_back("reload");
        if (onReload) onReload();
    }
};

// The exchange passes exactly as they are described: framecount passes over all neighbours.
std::vector<int> exchangePasses(std::vector<float> key) {
    const int n = static_cast<int>(key.size());
    std::vector<int> order(key.size());
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    for (int pass = 0; pass < n; ++pass)
        for (int j = 0; j + 1 < n; ++j) {
            auto a = static_cast<std::size_t>(j);
            // Strictly less: with <= equal keys would swap on every pass and ties would lose their
            // file order.
            if (key[a] < key[a + 1]) {
                std::swap(key[a], key[a + 1]);
                std::swap(order[a], order[a + 1]);
            }
        }
    return order;
}

// The list starts at index 1, so frame i of the argument lands in removed[i + 1]. Entries beyond
// the new count keep their old values; removedcount alone says how many are valid.
void setRemoved(DrillState& d, const std::vector<int>& frames) {
    d.removedcount = static_cast<std::int16_t>(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) d.removed[i + 1] = static_cast<std::int16_t>(frames[i]);
}

// Copies the first framecount positions only, because order has a further filled entry at position
// framecount.
std::vector<int> orderOf(const DrillState& d) { return {d.order.begin(), d.order.begin() + d.framecount}; }

class FrameOrderTest : public ::testing::Test {
protected:
    DrillState d;
    ScriptedRandom random;
    RecordingHooks hooks;

    void unit(int frames, bool shuffle) {
        d.framecount = static_cast<std::int16_t>(frames);
        d.shuffle = shuffle;
        // Position -1 stands before the deck, so the first next() shows position 0.
        d.pos = -1;
        shuffleframes(d, random);
    }
    int next() { return nextframe(d, random, hooks); }
    int previous() { return previousframe(d, random, hooks); }
};

}  // namespace

TEST_F(FrameOrderTest, FileOrderGoesThroughTheDeckAndStartsAgainAtFrameZero) {
    unit(4, false);
    EXPECT_EQ(d.order[4], 4) << "position framecount is filled too";
    std::vector<int> shown;
    // Ten steps through four frames pass the end twice, before the fifth and the ninth showing,
    // which gives the two groups of three hook calls below.
    for (int i = 0; i < 10; ++i) shown.push_back(next());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    // Each end of the deck: timer stopped, list read again, timer started, in that order.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"stop", "reload", "start", "stop", "reload", "start"}));
    EXPECT_EQ(random.values.size(), 0u);
}

TEST_F(FrameOrderTest, RandomOrderIsTheExchangePassesResultOnTheSameKeys) {
    std::mt19937 gen(20070615);
    for (int round = 0; round < 400; ++round) {
        // n can be 0, so the empty unit is compared as well.
        const int n = static_cast<int>(gen() % 40);
        // Few distinct keys make many ties, which the passes never exchange.
        const int distinct = 1 + static_cast<int>(gen() % (round % 2 == 0 ? 4 : 1000));
        std::vector<float> keys;
        for (int i = 0; i < n; ++i)
            keys.push_back(static_cast<float>(gen() % static_cast<unsigned>(distinct)) / 1000.0f);
        random.values.assign(keys.begin(), keys.end());
        random.values.push_back(0.999f);  // must be left: one key per frame
        unit(n, true);
        ASSERT_EQ(orderOf(d), exchangePasses(keys)) << "round " << round << " with " << n << " frames";
        ASSERT_EQ(random.values.size(), 1u);
        // Drops the key left over, so that the next round starts from its own keys.
        random.values.clear();
    }
}

TEST_F(FrameOrderTest, LargestUnitMatchesThePassesToo) {
    std::mt19937 gen(7);
    std::vector<float> keys;
    // Only 100 different keys are spread over kMaxFrames frames, so many ties are compared at full
    // size too.
    for (int i = 0; i < kMaxFrames; ++i) keys.push_back(static_cast<float>(gen() % 100) / 100.0f);
    random.values.assign(keys.begin(), keys.end());
    unit(kMaxFrames, true);
    EXPECT_EQ(orderOf(d), exchangePasses(keys));
}

TEST_F(FrameOrderTest, EqualKeysKeepFileOrder) {
    random.values = {0.5f, 0.5f, 0.9f, 0.5f};
    unit(4, true);
    // Frame 2 has the largest key and leads; frames 0, 1 and 3 share 0.5 and follow in file order.
    EXPECT_EQ(orderOf(d), (std::vector<int>{2, 0, 1, 3}));
}

TEST_F(FrameOrderTest, RemovedFramesNeverShowInAnyPassOrAfterPrevious) {
    unit(9, true);
    // The list is unsorted and names frame 4 twice, so neither order nor uniqueness may be relied
    // on.
    setRemoved(d, {4, 0, 8, 4});
    std::mt19937 gen(3);
    int passes = 0;
    for (int step = 0; step < 400; ++step) {
        const bool back = gen() % 4 == 0;
        // The number of hook calls grows only when a step runs past the end of the deck, so
        // comparing it before and after counts the steps that began a fresh order.
        const std::size_t wrapsBefore = hooks.calls.size();
        int frame = back ? previous() : next();
        ASSERT_GE(frame, 0);
        EXPECT_NE(frame, 4);
        EXPECT_NE(frame, 0);
        EXPECT_NE(frame, 8);
        // The frame returned must be the one at the current position, whichever way the step went,
        // or the next step would start from the wrong place.
        EXPECT_EQ(frame, d.order[static_cast<std::size_t>(d.pos)]);
        if (hooks.calls.size() != wrapsBefore) ++passes;
    }
    EXPECT_GT(passes, 5) << "the walk should have gone through several fresh orders";
}

TEST_F(FrameOrderTest, EveryFrameLeftShowsOncePerPass) {
    unit(7, true);
    setRemoved(d, {3});
    for (int pass = 0; pass < 5; ++pass) {
        // A multiset keeps duplicates, so a frame shown twice in place of another one fails the
        // comparison.
        std::multiset<int> shown;
        for (int i = 0; i < 6; ++i) shown.insert(next());
        EXPECT_EQ(shown, (std::multiset<int>{0, 1, 2, 4, 5, 6})) << "pass " << pass;
    }
}

TEST_F(FrameOrderTest, ListReadAgainAtTheEndOfTheDeckIsUsedForTheFreshOrder) {
    unit(3, false);
    // The list is empty during the first pass and gets frame 0 only when the fourth next() reaches
    // the end of the deck.
    hooks.onReload = [&] { setRemoved(d, {0}); };
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), 2);
    EXPECT_EQ(next(), 1) << "frame 0 was removed by the time the deck ended";
    EXPECT_EQ(next(), 2);
}

TEST_F(FrameOrderTest, RemovedFramesAtTheEndLeadStraightIntoAFreshOrder) {
    unit(4, false);
    setRemoved(d, {2, 3});
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(next(), 1);
    EXPECT_TRUE(hooks.calls.empty());
    // One call passes over positions 2 and 3, meets the end, draws again and shows position 0, so
    // the caller sees no gap.
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(d.pos, 0);
    EXPECT_EQ(hooks.calls.size(), 3u);
}

TEST_F(FrameOrderTest, OneFrameUnitShowsItAgainWithAFreshOrderEachTime) {
    unit(1, true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(next(), 0);
    // Two ends of the deck after the first showing: two reloads.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"stop", "reload", "start", "stop", "reload", "start"}));
}

TEST_F(FrameOrderTest, PreviousOnTheFirstPositionShowsTheSameFrame) {
    random.values = {0.1f, 0.7f, 0.4f};
    unit(3, true);
    EXPECT_EQ(next(), 1);
    // There is no position before 0, so the position stays and the frame is shown again, without
    // wrapping to the end of the deck.
    EXPECT_EQ(previous(), 1);
    EXPECT_EQ(d.pos, 0);
    EXPECT_EQ(next(), 2);
    EXPECT_EQ(previous(), 1);
    EXPECT_TRUE(hooks.calls.empty()) << "Previous reads nothing";
}

TEST_F(FrameOrderTest, PreviousRightAfterTheEndOfTheDeckStaysInTheFreshOrder) {
    // unit() takes the first three keys, giving 1, 2, 0; the end of the deck takes the other
    // three, giving 0, 2, 1.
    random.values = {0.1f, 0.7f, 0.4f, /* fresh order */ 0.9f, 0.2f, 0.5f};
    unit(3, true);
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), 2);
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(next(), 0) << "first frame of the fresh order";
    EXPECT_EQ(orderOf(d), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(previous(), 0) << "never the last frame of the previous pass";
    EXPECT_EQ(next(), 2);
    EXPECT_EQ(previous(), 0);
}

TEST_F(FrameOrderTest, PreviousOntoARemovedFrameShowsTheFrameOnScreenAgain) {
    unit(3, false);
    setRemoved(d, {1});
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(next(), 2);
    // Position 1 holds the removed frame. Previous does not search further back to frame 0; it
    // returns to position 2.
    EXPECT_EQ(previous(), 2);
    EXPECT_EQ(d.pos, 2);
}

TEST_F(FrameOrderTest, AFreshOrderWithNothingToShowEndsTheSearch) {
    unit(3, false);
    hooks.onReload = [&] { setRemoved(d, {0, 1, 2}); };
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), 2);
    // With all three frames removed a search that kept drawing orders would not end, so -1 reports
    // that nothing is left.
    EXPECT_EQ(next(), -1);
}

TEST_F(FrameOrderTest, EndOfRunEmptiesEveryRowUsedAndOneBeyond) {
    d.framecount = 2;
    // Four rows are filled for a unit of two frames: rows 0 to 2 must be emptied, and row 3 shows
    // where clearing stops.
    for (int r = 0; r < 4; ++r) {
        Frame& f = d.frames[static_cast<std::size_t>(r)];
        f.type = "rev";
        f.question = "q";
        for (int k = 0; k < kAnswerLines; ++k) f.answers.append("a");
        d.removed[static_cast<std::size_t>(r)] = 7;
    }
    clearrun(d);
    for (int r = 0; r <= 2; ++r) {
        const Frame& f = d.frames[static_cast<std::size_t>(r)];
        EXPECT_TRUE(f.type.empty() && f.question.empty()) << "row " << r;
        for (const auto& a : f.answers) EXPECT_TRUE(a.empty()) << "row " << r;
        EXPECT_EQ(d.removed[static_cast<std::size_t>(r)], 0);
    }
    EXPECT_EQ(d.frames[3].question, "q") << "rows past the unit are not touched";
    EXPECT_EQ(d.removed[3], 7);
}

// Types are matched exactly: "Rev" with a capital and "rev " with a trailing space give no
// instruction, like the empty type. The texts are compared whole, so a final full stop or space
// counts.
TEST(FrameInstructions, TypesGiveTheirInstructionAndOthersNone) {
    struct Case {
        const char* type;
        const char* instruction;
    };
    const Case cases[] = {
        {"wordi", "Is this sentence wordy? If so, revise it."},
        {"adj", "List the adjectives that correspond to the following nouns"},
        {"virb", "List the verbs that correspond to the following adjectives, nouns, or verb phrases: "},
        {"wordif", "Is the FIRST sentence wordy? If so, revise it"},
        {"wordis", "Is the SECOND sentence wordy? If so, revise it."},
        {"wordic", "Are these sentences wordy? If so, combine them."},
        {"compleet", "Complete the frame:"},
        {"rev", "Revise for concision:"},
        {"blanki", ""},
        {"", ""},
        {"Rev", ""},
        {"rev ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(frameInstruction(c.type), c.instruction) << '"' << c.type << '"';
}
