#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kAnswerLines = 14;

// A frame's model answer, answer lines 0 to 13, kept end to end in one string: a frame's answer
// costs one allocation, not fourteen, and a row of the frame table a fifth of the room. Lines
// are set in file order; a line not set is empty.
class AnswerLines {
public:
    // Where each line ends in the text of lines laid end to end.
    using Ends = std::array<std::uint32_t, kAnswerLines>;

    static constexpr std::size_t size() { return kAnswerLines; }
    // Line k (0 to 13); it holds until the lines are changed.
    std::string_view operator[](std::size_t k) const {
        if (k >= count_ || k >= ends_.size()) return {};
        const std::uint32_t begin = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(text_).substr(begin, ends_[k] - begin);
    }
    // How many lines are set; the next line set is line count().
    std::size_t count() const { return count_; }
    // Sets the next line; a fifteenth is not kept.
    void append(std::string_view line) {
        if (count_ >= kAnswerLines) return;
        text_.append(line);
        ends_[count_++] = static_cast<std::uint32_t>(text_.size());
    }
    // The lines gathered elsewhere end to end: the first count of ends tell where each ends in
    // text. The storage already held is used again when it is large enough.
    void assign(std::string_view text, const Ends& ends, std::size_t count) {
        text_.assign(text);
        count_ = static_cast<std::uint8_t>(count < ends_.size() ? count : ends_.size());
        ends_.fill(0);
        for (std::size_t k = 0; k < count_; ++k) ends_[k] = ends[k];
    }
    // Every line empty; the storage stays for the next frame read into this row.
    void clear() {
        text_.clear();
        ends_.fill(0);
        count_ = 0;
    }
    bool operator==(const AnswerLines&) const = default;

    // The lines in order, each a view.
    class Iterator {
    public:
        Iterator(const AnswerLines& lines, std::size_t k) : lines_(&lines), k_(k) {}
        std::string_view operator*() const { return (*lines_)[k_]; }
        Iterator& operator++() {
            ++k_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return k_ == other.k_; }

    private:
        const AnswerLines* lines_;
        std::size_t k_;
    };
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, kAnswerLines); }

private:
    std::string text_;
    Ends ends_{};  // where line k ends in text_; 0 past count_
    std::uint8_t count_ = 0;
};
