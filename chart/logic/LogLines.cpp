#include "chart/logic/LogLines.h"

#include <algorithm>
#include <cstring>

namespace chart {
namespace {
constexpr std::size_t kReadSize = 1 << 20;

// The first CR or LF: a plain loop, where find_first_of looks each byte up in the set.
std::size_t lineEndIn(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') return i;
    return std::string_view::npos;
}
}  // namespace

LogSource sourceOf(std::string_view bytes) {
    return [bytes](char* into, std::size_t room) mutable {
        std::size_t n = std::min(room, bytes.size());
        if (n) std::memcpy(into, bytes.data(), n);
        bytes.remove_prefix(n);
        return n;
    };
}

LogLines::LogLines(LogSource source, Ends ends, std::size_t longest)
    : source_(std::move(source)), ends_(ends), longest_(longest) {}

bool LogLines::readMore() {
    if (atEnd_) return false;
    size_ -= start_;
    if (size_) std::memmove(buffer_.get(), buffer_.get() + start_, size_);
    start_ = 0;
    if (size_ > longest_ + 1) {
        // No line end so far: the line is too long. Its last byte stays, as it may be the CR of a CR LF.
        buffer_[0] = buffer_[size_ - 1];
        size_ = 1;
        cutting_ = true;
    }
    if (capacity_ < size_ + kReadSize) {
        // Doubled, so that a long log's reads, each after a line's tail, settle in one buffer.
        const std::size_t capacity = std::max(size_ + kReadSize, 2 * capacity_);
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (size_) std::memcpy(grown.get(), buffer_.get(), size_);
        buffer_ = std::move(grown);
        capacity_ = capacity;
    }
    const std::size_t got = source_(buffer_.get() + size_, kReadSize);
    size_ += got;
    if (got == 0) atEnd_ = true;
    return true;
}

bool LogLines::next(std::string_view& line) {
    for (;;) {
        const std::string_view rest(buffer_.get() + start_, size_ - start_);
        std::size_t end = std::string_view::npos, endLength = 0;
        if (ends_ == Ends::CrLfOnly) {
            end = rest.find("\r\n");
            endLength = 2;
        } else {
            end = lineEndIn(rest);
            endLength = 1;
            if (end != std::string_view::npos && rest[end] == '\r') {
                if (end + 1 < rest.size()) endLength = rest[end + 1] == '\n' ? 2 : 1;
                else if (!atEnd_) end = std::string_view::npos;  // a LF may come next
            }
        }
        if (end == std::string_view::npos && atEnd_) {
            if (rest.empty() && !cutting_) return false;
            end = rest.size();
            endLength = 0;
        }
        if (end != std::string_view::npos) {
            // Of a line that was cut only its tail is left; what it says does not matter.
            cut_ = cutting_ || end > longest_;
            cutting_ = false;
            line = rest.substr(0, end);
            start_ += end + endLength;
            return true;
        }
        readMore();
    }
}

}  // namespace chart
