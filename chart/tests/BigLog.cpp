/*
 * Makes large record logs, counts their lines and measures a program run as a child. The writer
 * and the counter each hold about one mebibyte at a time, so the calling process stays small
 * whatever the log's size. That matters because a child's measured peak may include its parent's
 * size at the fork.
 */
#include "BigLog.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "chart/logic/Calendar.h"

namespace chart::testing {

std::size_t writeBigLog(const std::string& path, std::size_t bytes, bool joined) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block;
    std::size_t written = 0, runs = 0;
    const int first = dayNumber(2020, 1, 1);
    const int halves = joined ? 2 : 1;
    // The size is checked after both pairs' lines, so the pairs get equally many runs and the log
    // may end slightly over its target. With bytes 1000 and joined, the halves end at or just past
    // 500 and 1000. half is also the seconds field, so repeated days differ there.
    for (int half = 0; half < halves; ++half)
        for (int n = 0; written < bytes / halves * (half + 1); ++n) {
            // n counts minutes: 1500 is the second day (1500 / 1440 = 1) at minute 60, written
            // 01:00.
            const CivilDate d = civilDate(first + n / 1440);
            const int minute = n % 1440;
            for (const char* pair : {"Grammar-Commas", "Maths-Facts"}) {
                char line[160];
                int length =
                    std::snprintf(line, sizeof line, "Ann-Fri-%02d-%02d-%04d-%02d:%02d:%02d-%s-3-%d-%d-0-1\r\n",
                                  d.month, d.day, d.year, minute / 60, minute % 60, half, pair, 20 + n % 17, n % 3);
                block.append(line, static_cast<std::size_t>(length));
                written += static_cast<std::size_t>(length);
            }
            ++runs;
            if (block.size() > (std::size_t(1) << 20)) {
                out << block;
                block.clear();
            }
        }
    out << block;
    return runs;
}

ChildEnd runMeasured(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ChildEnd end;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips exit handlers and the flushing of stream
        // buffers copied from the parent.
        _exit(127);
    }
    rusage usage{};
    // If the fork or the wait fails, status stays -1 and the peak 0.
    if (pid > 0 && wait4(pid, &end.status, 0, &usage) == pid) end.peakKilobytes = usage.ru_maxrss;
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return end;
}

std::size_t linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string buffer(std::size_t(1) << 20, '\0');
    std::size_t lines = 0;
    // A short last piece makes read fail, yet gcount still gives its bytes.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        for (std::streamsize i = 0; i < in.gcount(); ++i) lines += buffer[static_cast<std::size_t>(i)] == '\n';
    return lines;
}

}  // namespace chart::testing
