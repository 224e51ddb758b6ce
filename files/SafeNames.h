#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "files/ContentPlace.h"

// Module and unit names are parts of file names. A name that would leave its folder (a
// separator, a NUL, "." or "..") cannot be used.
bool isSafeName(const std::string& name);

// The one check of the content's names before they become parts of paths: the module and, when
// given, a unit of it. A name that cannot be used is a content error naming the list it came
// from: modules.txt or the module's unit list. Beside the names that leave their folder, a unit
// cannot be named as the unit list, whose file its unit file would be.
void requireSafeNames(const ContentPlace& place, const std::string& module,
                      const std::optional<std::string>& unit = std::nullopt);

// The longest name a folder entry can have, in bytes.
inline constexpr std::size_t kMaxFileName = 255;
// Throws a content error naming the list when a file name made of content names is too long
// for a folder entry.
void requireFileNameLength(const std::string& fileName, const std::string& listFile);
