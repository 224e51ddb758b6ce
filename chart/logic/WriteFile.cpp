#include "chart/logic/WriteFile.h"

#include <fstream>

namespace chart {

bool writeFileBytes(const std::string& path, const std::string& bytes) {
    return writeFileFrom(path, [&bytes](std::ostream& out) { return static_cast<bool>(out << bytes); });
}

bool writeFileFrom(const std::string& path, const std::function<bool(std::ostream&)>& fill) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    bool made = fill(out);
    out.close();
    return made && static_cast<bool>(out);
}

}  // namespace chart
