#include "import/AnkiFields.h"

#include <cstddef>

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The braces of a field matched in one pass from its start ("{{" opens, "}}" closes the last one
// open), so that finding where each cloze ends costs no more than reading the field once.
class Clozes {
public:
    explicit Clozes(std::string_view field) : field_(field), close_(field.size(), kNone) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i + 1 < field.size();) {
            if (field.compare(i, 2, "{{") == 0) {
                open.push_back(i);
                i += 2;
            } else if (field.compare(i, 2, "}}") == 0) {
                if (!open.empty()) {
                    close_[open.back()] = i;
                    open.pop_back();
                }
                i += 2;
            } else {
                ++i;
            }
        }
    }

    // The length of the marker "{{cN::" of a cloze that starts at field[at] and ends; 0 when none.
    std::size_t marker(std::size_t at) const {
        if (close_[at] == kNone || field_.compare(at, 3, "{{c") != 0) return 0;
        std::size_t i = at + 3;
        const std::size_t digits = i;
        while (i < field_.size() && field_[i] >= '0' && field_[i] <= '9') ++i;
        if (i == digits || field_.compare(i, 2, "::") != 0 || i + 2 > close_[at]) return 0;
        return i + 2 - at;
    }
    std::size_t close(std::size_t at) const { return close_[at]; }

    // Where the hint of the cloze at field[at] starts (its "::"), or its close when it has none;
    // the clozes it holds are passed over whole.
    std::size_t split(std::size_t at) const {
        const std::size_t end = close_[at];
        for (std::size_t i = at + marker(at); i < end;) {
            if (field_.compare(i, 2, "::") == 0) return i;
            if (close_[i] != kNone && close_[i] < end) {
                i = close_[i] + 2;
            } else {
                ++i;
            }
        }
        return end;
    }

    // The text of field[from, to) with every cloze in it open: no markers, no hints.
    std::string opened(std::size_t from, std::size_t to) const {
        struct Open {
            std::size_t split, close;
        };
        std::vector<Open> open;
        std::string out;
        for (std::size_t i = from; i < to;) {
            if (!open.empty() && i == open.back().split) {
                i = open.back().close;
            }
            if (!open.empty() && i == open.back().close) {
                open.pop_back();
                i += 2;
                continue;
            }
            if (const std::size_t m = marker(i); m > 0 && close_[i] < to) {
                open.push_back({split(i), close_[i]});
                i += m;
                continue;
            }
            out += field_[i++];
        }
        return out;
    }

private:
    std::string_view field_;
    std::vector<std::size_t> close_;  // for each "{{" that closes, where its "}}" is
};

}  // namespace

bool holdsCloze(std::string_view field) {
    const Clozes clozes(field);
    for (std::size_t i = field.find("{{c"); i != kNone; i = field.find("{{c", i + 1)) {
        if (clozes.marker(i) > 0) return true;
    }
    return false;
}

ClozeField clozeOf(std::string_view field) {
    const Clozes clozes(field);
    ClozeField out;
    std::size_t i = 0;
    while (i < field.size()) {
        if (const std::size_t m = clozes.marker(i); m > 0) {
            const std::size_t split = clozes.split(i), close = clozes.close(i);
            out.answers.push_back(clozes.opened(i + m, split));
            if (split < close) {
                out.question += "[" + clozes.opened(split + 2, close) + "]";
            } else {
                out.question += "[...]";
            }
            i = close + 2;
        } else {
            out.question += field[i++];
        }
    }
    return out;
}

std::string withoutSounds(std::string_view field, bool& had) {
    had = false;
    std::string out;
    std::size_t i = 0;
    for (;;) {
        const std::size_t start = field.find("[sound:", i);
        const std::size_t end = start == kNone ? kNone : field.find(']', start);
        if (end == kNone) {
            out += field.substr(i);
            return out;
        }
        out += field.substr(i, start - i);
        had = true;
        i = end + 1;
    }
}
