#include "chart/logic/WriteFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace chart {

bool writeFileBytes(const std::string& path, const std::string& bytes) {
    return writeFileFrom(path, [&bytes](std::ostream& out) { return static_cast<bool>(out << bytes); });
}

bool writeFileFrom(const std::string& path, const std::function<bool(std::ostream&)>& fill) {
    // Made beside the path under a name of its own and renamed over it once whole, so that an
    // export cut short (the log changed while it was read again, the disk filled) neither leaves
    // half a table nor spoils the file that was there.
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = (folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                          std::to_string(attempt) + ".part"))
                   .string();
        // The permissions a new file gets from the umask, as the export itself would have had.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    ::close(fd);
    bool made = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        made = out && fill(out);
        out.close();
        made = made && static_cast<bool>(out);
    }
    if (made && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

}  // namespace chart
