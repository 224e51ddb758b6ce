#pragma once
#include <string>

namespace chart {

// Writes an export (a picture, a table) whole over whatever the path held; false when it cannot.
bool writeFileBytes(const std::string& path, const std::string& bytes);

}  // namespace chart
