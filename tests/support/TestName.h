#pragma once
#include <cctype>
#include <string>

// A case's description as a test name: letters and digits kept, everything else "_", so that
// `ctest -R` and `--gtest_filter` can name the case the same way in every build.
inline std::string testNameOf(const std::string& description) {
    std::string name;
    for (char c : description) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
