#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace chart {

// Where a log's bytes come from, a piece at a time: up to room bytes into into, 0 at the end.
using LogSource = std::function<std::size_t(char* into, std::size_t room)>;

// The bytes of a string, as a source.
LogSource sourceOf(std::string_view bytes);

// Splits the bytes of a source into lines without holding more than one line (and one read) at a
// time. A line longer than longest is handed on cut short, with cut() set: its text no longer
// matters, only that it was one.
class LogLines {
public:
    enum class Ends {
        Any,      // CR LF, a lone CR or a lone LF
        CrLfOnly  // CR LF only (an enciphered log, whose cipher can make a lone CR or LF)
    };
    LogLines(LogSource source, Ends ends, std::size_t longest);
    // The next line without its end, valid until the next call; false after the last line. A
    // line that was cut may come empty.
    bool next(std::string_view& line);
    bool cut() const { return cut_; }

private:
    bool readMore();

    LogSource source_;
    Ends ends_;
    std::size_t longest_;
    // Not a std::string: growing one zero-fills the whole read, which for a log of a few
    // kilobytes cost more than reading it.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;   // bytes held
    std::size_t start_ = 0;  // of the line not yet handed on
    bool atEnd_ = false;
    bool cut_ = false;      // the line last handed on was cut
    bool cutting_ = false;  // the line being read is too long: only its last byte is kept
};

}  // namespace chart
