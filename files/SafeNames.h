#pragma once
#include <string>

// Module and unit names are parts of file names. A name that would leave its folder (a
// separator, a NUL, "." or "..") cannot be used.
bool isSafeName(const std::string& name);
// Throws a content error naming the list the name came from when the name is not safe.
void requireSafeName(const std::string& name, const std::string& kind, const std::string& listFile);
