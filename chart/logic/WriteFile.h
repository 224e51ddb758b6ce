#pragma once
#include <functional>
#include <ostream>
#include <string>

namespace chart {

// Writes an export (a picture, a table) whole over whatever the path held; false when it cannot.
bool writeFileBytes(const std::string& path, const std::string& bytes);
// The same for an export made a piece at a time: fill writes it to the stream it is given and
// says whether it could make all of it.
bool writeFileFrom(const std::string& path, const std::function<bool(std::ostream&)>& fill);

}  // namespace chart
