#pragma once
#include <string>
#include <vector>

#include "platform/PosixDisk.h"
#include "platform/testing/TempFolder.h"

// The new files of replacements in a folder: made, and neither committed nor removed.
inline std::vector<std::string> replacementsIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& name : entriesOf(folder))
        if (isReplacementName(name)) found.push_back(name);
    return found;
}

// The bytes of the one replacement being written in a folder, or empty when there is none:
// also when it became the file while it was looked for (its close runs on a thread of its own).
inline std::string replacementBeside(const std::string& folder) {
    auto found = replacementsIn(folder);
    if (found.size() != 1) return {};
    try {
        return readFile(folder + "/" + found.front());
    } catch (const std::exception&) {
        return {};
    }
}
