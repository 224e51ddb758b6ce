/*
 * Turns the kernel's status text for a process into a map of kilobyte figures and takes the peak
 * from that same map, so a process that cannot be read gives an empty map and a peak of 0.
 */
#include "platform/testing/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::map<std::string, long long> memoryKilobytes(pid_t pid) {
    const std::string path = pid ? "/proc/" + std::to_string(pid) + "/status" : "/proc/self/status";
    std::map<std::string, long long> kilobytes;
    std::FILE* status = std::fopen(path.c_str(), "r");
    if (!status) return kilobytes;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        const char* colon = std::strchr(line, ':');
        // From "VmRSS:   1234 kB" the key is "VmRSS" and atoll skips the blanks and stops at the
        // unit, giving 1234.
        if (!colon || !std::strstr(colon, " kB")) continue;
        kilobytes[std::string(line, static_cast<std::size_t>(colon - line))] = std::atoll(colon + 1);
    }
    std::fclose(status);
    return kilobytes;
}

long long peakKilobytes(pid_t pid) {
    const auto kilobytes = memoryKilobytes(pid);
    auto it = kilobytes.find("VmHWM");
    return it == kilobytes.end() ? 0 : it->second;
}
