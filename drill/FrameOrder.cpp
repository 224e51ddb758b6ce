#include "drill/FrameOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/Random.h"

int passLength(const DrillState& d) { return d.only.empty() ? d.framecount : static_cast<int>(d.only.size()); }

void shuffleframes(DrillState& d, Random& random) {
    if (!d.only.empty()) {
        // Error practice: its frames alone, shuffled among themselves unless the unit is "norand".
        std::vector<std::int16_t> frames = d.only;
        if (d.shuffle) {
            std::vector<float> key(frames.size());
            for (auto& k : key) k = random.next();
            std::vector<std::size_t> at(frames.size());
            std::iota(at.begin(), at.end(), std::size_t{0});
            std::stable_sort(at.begin(), at.end(), [&key](std::size_t a, std::size_t b) { return key[a] > key[b]; });
            for (std::size_t i = 0; i < at.size(); ++i) frames[i] = d.only[at[i]];
        }
        std::copy(frames.begin(), frames.end(), d.order.begin());
        return;
    }
    const int count = d.framecount;
    if (!d.shuffle) {
        // Position framecount is filled too; it is never shown.
        for (int i = 0; i <= count && i < kFrameRows; ++i)
            d.order[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
        return;
    }
    if (count <= 0) return;
    std::vector<float> key(static_cast<std::size_t>(count));
    for (auto& k : key) k = random.next();
    // Repeated exchange passes move a larger key ahead and never swap equal keys: that is a
    // stable sort by falling key, done here in n log n instead of n squared comparisons.
    std::vector<std::int16_t> frames(static_cast<std::size_t>(count));
    std::iota(frames.begin(), frames.end(), std::int16_t{0});
    std::stable_sort(frames.begin(), frames.end(), [&key](std::int16_t a, std::int16_t b) {
        return key[static_cast<std::size_t>(a)] > key[static_cast<std::size_t>(b)];
    });
    std::copy(frames.begin(), frames.end(), d.order.begin());
}

namespace {
// Which frames the removal list names, looked up by frame: one pass over the list instead of one
// per frame searched. Entries that name no frame of the unit can never match one.
std::vector<char> removedTable(const DrillState& d) {
    std::vector<char> table(static_cast<std::size_t>(std::max<int>(d.framecount, 0)), 0);
    const int last = std::min<int>(d.removedcount, kFrameRows - 1);
    for (int r = 1; r <= last; ++r) {
        const int frame = d.removed[static_cast<std::size_t>(r)];
        if (frame >= 0 && frame < d.framecount) table[static_cast<std::size_t>(frame)] = 1;
    }
    return table;
}
}  // namespace

int nextframe(DrillState& d, Random& random, DeckHooks& hooks) {
    std::vector<char> removed = removedTable(d);
    int freshOrders = 0;
    for (;;) {
        ++d.pos;
        if (d.pos >= passLength(d)) {
            // A whole fresh order already searched in this call holds nothing to show: searching
            // on would never end.
            if (++freshOrders > 1 || passLength(d) <= 0) return -1;
            shuffleframes(d, random);
            hooks.holdRunClock();
            d.pos = 0;
            hooks.reloadRemoved();
            hooks.resumeRunClock();
            removed = removedTable(d);
        }
        const int frame = d.order[static_cast<std::size_t>(d.pos)];
        if (frame < 0 || frame >= d.framecount || !removed[static_cast<std::size_t>(frame)]) return frame;
    }
}

void stepback(DrillState& d) {
    d.pos = static_cast<std::int16_t>(d.pos - 2);
    if (d.pos < 0) d.pos = -1;
}

int previousframe(DrillState& d, Random& random, DeckHooks& hooks) {
    stepback(d);
    return nextframe(d, random, hooks);
}

void clearrun(DrillState& d) {
    const int last = std::min<int>(d.framecount, kFrameRows - 1);
    for (int r = 0; r <= last; ++r) {
        Frame& frame = d.frames[static_cast<std::size_t>(r)];
        frame.question.clear();
        frame.answers.clear();
        frame.type.clear();
        d.removed[static_cast<std::size_t>(r)] = 0;
    }
}
