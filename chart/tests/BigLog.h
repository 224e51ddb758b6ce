#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace chart::testing {

// Writes a learner's record log of about bytes bytes to path, a piece at a time: two pairs,
// Grammar/Commas and Maths/Facts, a run of each every minute, day after day from Jan 1, 2020.
// joined: its second half holds the first half's days again (as when two machines' logs were
// joined), so the pairs' runs are not in time order. Gives the runs of each pair.
std::size_t writeBigLog(const std::string& path, std::size_t bytes, bool joined);

// How a program run as a child ended, and its peak resident memory (ru_maxrss, kB) and time.
struct ChildEnd {
    int status = -1;  // as waitpid gives it
    long peakKilobytes = 0;
    double seconds = 0;
};
// Runs args[0] with args and waits for it. ru_maxrss counts from the child's fork, so it may hold
// the parent's own resident size at that moment: never less than the child's own peak.
ChildEnd runMeasured(const std::vector<std::string>& args);

// The line feeds in a file, read a piece at a time.
std::size_t linesOf(const std::string& path);

}  // namespace chart::testing
