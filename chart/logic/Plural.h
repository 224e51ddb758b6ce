#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace chart {

// A count with the word that goes with it: "1 run", "2 runs", "0 runs".
std::string counted(std::size_t n, std::string_view one, std::string_view many);

}  // namespace chart
