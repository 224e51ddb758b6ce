#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The bytes of zstd frames, unpacked with libzstd. A frame that states more than `limit` bytes is
// refused before anything is unpacked, and one that states nothing is unpacked only up to the
// limit. Faults are content errors naming the file and the member (`where`).
std::string unpackZstd(std::string_view packed, std::uint64_t limit, const std::string& file, const std::string& where);
