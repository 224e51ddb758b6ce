#pragma once
#include <cstddef>
#include <string>

// The largest file of another program the import reads whole: far beyond any deck of text, and
// small enough that a stray disk image or a 2 GB file is refused before it is read.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{256} * 1024 * 1024;

// The bytes of a file to import. A file that cannot be read, or one larger than the limit, is a
// content error naming it; nothing of a refused file is read.
std::string readSourceBytes(const std::string& path, std::size_t limit = kMaxSourceBytes);
