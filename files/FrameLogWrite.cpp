#include "files/FrameLog.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

void fnv(std::uint32_t& hash, const std::string& bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    hash ^= static_cast<unsigned char>('\n');
    hash *= kFnvPrime;
}

}  // namespace

std::uint32_t frameFingerprint(const std::vector<std::string>& question, const std::vector<std::string>& answer) {
    std::uint32_t hash = kFnvOffset;
    for (const std::string& line : question) fnv(hash, line);
    for (const std::string& line : answer) fnv(hash, line);
    return hash;
}

std::string frameLogLine(const FrameLine& line) {
    char fingerprint[9];
    std::snprintf(fingerprint, sizeof fingerprint, "%08x", static_cast<unsigned>(line.fingerprint));
    const std::string fields[] = {
        line.date,
        line.time,
        line.module,
        line.unit,
        std::string(1, static_cast<char>(line.kind)),
        std::to_string(line.frame),
        fingerprint,
        std::string(1, static_cast<char>(line.mark)),
        std::to_string(line.answerMs),
        std::to_string(line.markMs),
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) text += '\t';
        text += fields[i];
    }
    return text;
}
