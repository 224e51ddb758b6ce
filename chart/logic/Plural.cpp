/*
 * Joins a count and its word; exactly 1 takes the singular.
 */
#include "chart/logic/Plural.h"

namespace chart {

std::string counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace chart
