/*
 * Lets the content tests build a folder and picture it whole as a map, so that a single comparison
 * of two maps covers every name and byte.
 */
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/PosixDisk.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"

// Every entry under a folder: relative path -> bytes, "dir" for a folder.
using Snapshot = std::map<std::string, std::string>;
inline Snapshot snapshot(const std::string& root) {
    Snapshot s;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(e.path(), root).string();
        s[rel] = e.is_directory() ? std::string("dir") : readFile(e.path().string());
    }
    return s;
}

// No overwrite option is given, so a file already at the target makes the copy throw; tests that
// copy again clear the target first.
inline void copyFolder(const std::string& from, const std::string& to) {
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

inline std::string crlf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}
