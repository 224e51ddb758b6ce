#pragma once
#include <string>

// Module and unit names are parts of file names. A name that would leave its folder (a
// separator, a NUL, "." or "..") cannot be used.
bool isSafeName(const std::string& name);
// Throws a content error naming the list the name came from when the name is not safe.
void requireSafeName(const std::string& name, const std::string& kind, const std::string& listFile);

// The longest name a folder entry can have, in bytes.
inline constexpr std::size_t kMaxFileName = 255;
// Throws a content error naming the list when a file name made of content names is too long
// for a folder entry.
void requireFileNameLength(const std::string& fileName, const std::string& listFile);
