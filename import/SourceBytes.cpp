#include "import/SourceBytes.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/ProgramError.h"

namespace {

constexpr std::size_t kMegabyte = std::size_t{1024} * 1024;

std::string megabytes(std::size_t bytes) { return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB"; }

ProgramError tooLong(const std::string& path, const std::string& size, std::size_t limit) {
    return ProgramError::content(
        path, 0, "The file is " + size + " long; the import reads files of up to " + megabytes(limit) + ".");
}

}  // namespace

std::string readSourceBytes(const std::string& path, std::size_t limit) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw ProgramError::content(path, 0, std::string("The file cannot be read: ") + std::strerror(errno) + ".");
    if (S_ISDIR(info.st_mode)) throw ProgramError::content(path, 0, "This is a folder, not a file to import.");
    if (static_cast<std::size_t>(info.st_size) > limit)
        throw tooLong(path, megabytes(static_cast<std::size_t>(info.st_size)), limit);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ProgramError::content(path, 0, std::string("The file cannot be read: ") + std::strerror(errno) + ".");
    // Read in pieces up to one byte past the limit: a pipe or a file that grows has no size to
    // trust beforehand.
    std::string bytes;
    char piece[1 << 16];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        bytes.append(piece, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) throw tooLong(path, "more than " + megabytes(limit), limit);
    }
    if (in.bad()) throw ProgramError::content(path, 0, "The file cannot be read to its end.");
    return bytes;
}
