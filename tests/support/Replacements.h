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

// The bytes of the one replacement being written beside a file, or empty when there is none.
inline std::string replacementBeside(const std::string& folder) {
    auto found = replacementsIn(folder);
    return found.size() == 1 ? readFile(folder + "/" + found.front()) : std::string();
}
