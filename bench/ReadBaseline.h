#pragma once
#include <string>

// The practical limit of a unit start's reading: the file's bytes read with read() into one
// buffer, every line deciphered in place by a tight loop over the key stream, nothing stored or
// checked; the given number of passes. Keeps its buffer from call to call, as a reader would.
class ReadBaseline {
public:
    explicit ReadBaseline(std::string path) : path_(std::move(path)) {}
    // One run of all passes; the lines seen in the last pass.
    std::size_t run(int passes);
    // The median time of a run, in nanoseconds, over the rounds given (after one run to warm up).
    long long medianNanos(int passes, int rounds);

private:
    std::string path_;
    std::string buffer_;
};
