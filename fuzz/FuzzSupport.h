#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A fuzz input as the bytes of a file in a fresh temporary folder, kept for the process.
std::string fuzzFolder();
std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size);
// The lines of a file as the disk reads them: ended by CR LF, a lone CR or a lone LF; a last
// line without its end counts.
std::vector<std::string> linesOf(const std::uint8_t* data, std::size_t size);
// Stops the fuzzer with a crash report when an invariant does not hold.
void require(bool condition, const char* what);
