#include "drill/RunFrames.h"

#include <algorithm>

namespace {

long long wholeMs(std::chrono::nanoseconds span) {
    return std::chrono::floor<std::chrono::milliseconds>(std::max(span, std::chrono::nanoseconds{0})).count();
}

}  // namespace

void RunFrames::clear() {
    current_.reset();
    frames_.clear();
    byPlace_.clear();
}

void RunFrames::shown(int pass, int pos, int frame, std::chrono::nanoseconds at) {
    current_ = Showing{{pass, pos}, frame, at, std::nullopt};
}

void RunFrames::answered(std::chrono::nanoseconds at) {
    if (current_ && !current_->answeredAt) current_->answeredAt = at;
}

void RunFrames::marked(FrameMark mark, std::chrono::nanoseconds at) {
    if (!current_) return;
    MarkedFrame entry;
    entry.frame = current_->frame;
    entry.mark = mark;
    // A frame removed at its question was never answered: the whole wait is its answer time.
    const std::chrono::nanoseconds answeredAt = current_->answeredAt.value_or(at);
    entry.answerMs = wholeMs(answeredAt - current_->shownAt);
    entry.markMs = wholeMs(at - answeredAt);
    const auto [place, added] = byPlace_.try_emplace(current_->place, frames_.size());
    if (added) frames_.push_back(entry);
    else frames_[place->second] = entry;
    current_.reset();
}

std::vector<int> RunFrames::stillWrongFrames() const {
    // Places in the order of the run: a row is shown once a pass, and Previous stays in its pass.
    std::map<int, FrameMark> last;
    for (const auto& [place, index] : byPlace_) last[frames_[index].frame] = frames_[index].mark;
    std::vector<int> rows;
    for (const auto& [row, mark] : last)
        if (mark == FrameMark::Wrong) rows.push_back(row);
    return rows;
}

std::vector<int> RunFrames::wrongFrames() const {
    std::vector<int> rows;
    for (const MarkedFrame& f : frames_)
        if (f.mark == FrameMark::Wrong) rows.push_back(f.frame);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
