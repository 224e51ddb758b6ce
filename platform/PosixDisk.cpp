#include "platform/PosixDisk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/NumberText.h"
#include "platform/ProgramError.h"

namespace {

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void fail(int err, const std::string& path) {
    int number = errorNumberFor(err, path);
    if (number == errnum::DeviceIO && err != EIO) throw ProgramError(number, std::strerror(err));
    throw ProgramError::of(number);
}

bool endsWithNoCase(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

void writeAll(int fd, const std::string& bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, path);
        }
        if (n == 0) fail(ENOSPC, path);
        done += static_cast<std::size_t>(n);
    }
}

// The first carriage return or line feed in [p, end), or end. Sixteen bytes a step where the
// processor allows it: lines are short, but a unit file holds tens of thousands of them.
const char* findLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (hits != 0) return p + __builtin_ctz(static_cast<unsigned>(hits));
        p += 16;
    }
#endif
    while (p != end && *p != '\r' && *p != '\n') ++p;
    return p;
}

constexpr std::size_t kReadAhead = std::size_t{64} * 1024;

// The close of a replacement: flushed to the disk, then renamed over the file, so that the path
// holds the old file or the new one, each whole. The errno of the first step that failed (the
// new file then removed), 0 when the new one is the file.
int commitReplacement(int fd, const std::string& temp, const std::string& path) {
    int err = 0;
    if (::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) ::unlink(temp.c_str());
    return err;
}

}  // namespace

int errorNumberFor(int err, const std::string& path) {
    switch (err) {
        case ENOMEDIUM:
        case ENXIO:
        case ENODEV:
            return errnum::DiskNotReady;
        case EBADF:
            return errnum::BadFileNameOrNumber;
        case ENOENT:
            return isFolder(parentOf(path)) ? errnum::FileNotFound : errnum::PathNotFound;
        case ENOTDIR:
            return errnum::PathNotFound;
        case EACCES:
        case EPERM:
            return errnum::PermissionDenied;
        case EROFS:
        case EISDIR:
        case EBUSY:
            return errnum::PathFileAccess;
        case ENOSPC:
        case EDQUOT:
            return errnum::DiskFull;
        case EIO:
            return errnum::DeviceIO;
        case EEXIST:
            return errnum::FileAlreadyExists;
        case EMFILE:
        case ENFILE:
            return errnum::TooManyFiles;
        default:
            return errnum::DeviceIO;
    }
}

PosixDisk::~PosixDisk() {
    finishPendingCloses();
    for (auto& [number, f] : files_) {
        ::close(f.fd);
        if (!f.tempPath.empty()) ::unlink(f.tempPath.c_str());
    }
}

void PosixDisk::attributes(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(errno, path);
}

bool PosixDisk::entryExists(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    fail(errno, path);
}

bool PosixDisk::fileExists(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    if (errno == ENOENT || errno == ENOTDIR) return false;
    fail(errno, path);
}

void PosixDisk::createFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0) fail(errno, path);
}

void PosixDisk::deleteFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) fail(errno, path);
    if (!S_ISREG(st.st_mode)) throw ProgramError::of(errnum::PathFileAccess);
    // A file that allows no writing is read-only, also for root.
    if ((st.st_mode & 0222) == 0) throw ProgramError::of(errnum::PathFileAccess);
    if (::unlink(path.c_str()) != 0) fail(errno, path);
}

void PosixDisk::deleteAllFiles(const std::string& folder) {
    // Nothing is deleted through a link; it exists, so "path not found" would be the wrong word.
    struct stat link {};
    if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) throw ProgramError::of(errnum::PathFileAccess);
    int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (dirfd < 0) fail(errno, folder + "/");
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) {
        int err = errno;
        ::close(dirfd);
        fail(err, folder + "/");
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        struct stat st {};
        if (::fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(e->d_name);
    }
    int failure = 0;
    for (const auto& name : names)
        if (::unlinkat(dirfd, name.c_str(), 0) != 0 && errno != ENOENT && failure == 0) failure = errno;
    ::closedir(dir);
    if (failure) fail(failure, folder + "/");
}

std::vector<std::string> PosixDisk::listFiles(const std::string& folder, const std::string& suffix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) fail(errno, folder);
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.' || !endsWithNoCase(name, suffix)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

int PosixDisk::open(const std::string& path, OpenMode mode) {
    // A replacement of this path still being flushed is the file before anything else opens it.
    finishPendingClose(path);
    OpenFile f;
    f.mode = mode;
    f.path = path;
    if (isFolder(path)) throw ProgramError::of(errnum::PathFileAccess);
    switch (mode) {
        case OpenMode::Input:
            f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            break;
        case OpenMode::Output:
            f.tempPath = path + ".new";
            // One replacement of a file at a time: one left open by a procedure that failed midway
            // is dropped, so that its close can neither commit its half nor fail on the new one's.
            for (auto it = files_.begin(); it != files_.end();) {
                if (it->second.mode == OpenMode::Output && it->second.path == path) {
                    ::close(it->second.fd);
                    it = files_.erase(it);
                } else {
                    ++it;
                }
            }
            f.fd = ::open(f.tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            break;
        case OpenMode::Append:
            f.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            break;
    }
    if (f.fd < 0) fail(errno, mode == OpenMode::Output ? f.tempPath : path);
    int number = nextNumber_++;
    files_.emplace(number, std::move(f));
    return number;
}

PosixDisk::OpenFile& PosixDisk::find(int file) {
    // A reader asks for the same file line after line; map nodes stay put until erased.
    if (file == lastNumber_ && last_) return *last_;
    auto it = files_.find(file);
    if (it == files_.end()) throw ProgramError::of(errnum::BadFileNameOrNumber);
    lastNumber_ = file;
    last_ = &it->second;
    return it->second;
}

PosixDisk::OpenFile& PosixDisk::findInput(int file) {
    OpenFile& f = find(file);
    if (f.mode != OpenMode::Input) throw ProgramError::of(errnum::BadFileMode);
    return f;
}

bool PosixDisk::fill(OpenFile& f) {
    if (f.drained) return false;
    // Unread bytes move to the front. The buffer keeps its size from fill to fill, so the
    // bytes are read straight into it and it is cleared only when it first grows.
    const std::size_t kept = f.filled - f.at;
    if (kept > 0 && f.at > 0) std::memmove(f.buffer.data(), f.buffer.data() + f.at, kept);
    f.at = 0;
    f.filled = kept;
    if (f.buffer.size() < kept + kReadAhead) f.buffer.resize(kept + kReadAhead);
    for (;;) {
        ssize_t n = ::read(f.fd, f.buffer.data() + kept, kReadAhead);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, f.path);
        }
        if (n == 0) {
            f.drained = true;
            return false;
        }
        f.filled = kept + static_cast<std::size_t>(n);
        return true;
    }
}

int PosixDisk::peek(OpenFile& f) {
    if (f.at >= f.filled && !fill(f)) return -1;
    return static_cast<unsigned char>(f.buffer[f.at]);
}

std::string PosixDisk::readLine(int file) {
    std::string line;
    readLineInto(file, line);
    return line;
}

void PosixDisk::readLineInto(int file, std::string& line) {
    OpenFile& f = findInput(file);
    if (peek(f) < 0) throw ProgramError::of(errnum::InputPastEnd);
    line.clear();
    for (;;) {
        if (f.at >= f.filled && !fill(f)) return;
        const char* begin = f.buffer.data() + f.at;
        const char* end = f.buffer.data() + f.filled;
        const char* stop = findLineEnd(begin, end);
        line.append(begin, static_cast<std::size_t>(stop - begin));
        f.at += static_cast<std::size_t>(stop - begin);
        if (stop == end) continue;
        char ending = *stop;
        ++f.at;
        if (ending == '\r' && peek(f) == '\n') ++f.at;
        return;
    }
}

bool PosixDisk::nextLine(int file, std::string& scratch, std::string_view& line) {
    OpenFile& f = findInput(file);
    if (f.at >= f.filled && !fill(f)) return false;
    const char* begin = f.buffer.data() + f.at;
    const char* end = f.buffer.data() + f.filled;
    const char* stop = findLineEnd(begin, end);
    // A line end that is not the buffer's last byte: the line and its end are both read ahead.
    if (end - stop >= 2 || (stop != end && *stop == '\n')) {
        line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
        f.at += static_cast<std::size_t>(stop - begin) + 1;
        if (*stop == '\r' && stop[1] == '\n') ++f.at;
        return true;
    }
    readLineInto(file, scratch);
    line = scratch;
    return true;
}

double PosixDisk::readNumber(int file) {
    OpenFile& f = findInput(file);
    auto isBlank = [](int c) { return c == ' ' || c == '\t'; };
    int c = peek(f);
    while (c >= 0 && (isBlank(c) || c == '\r' || c == '\n')) {
        ++f.at;
        c = peek(f);
    }
    if (c < 0) throw ProgramError::of(errnum::InputPastEnd);
    std::string item;
    while (c >= 0 && c != ',' && c != '\r' && c != '\n' && !isBlank(c)) {
        item.push_back(static_cast<char>(c));
        ++f.at;
        c = peek(f);
    }
    while (c >= 0 && isBlank(c)) {
        ++f.at;
        c = peek(f);
    }
    if (c == ',') {
        ++f.at;
    } else if (c == '\r') {
        ++f.at;
        if (peek(f) == '\n') ++f.at;
    } else if (c == '\n') {
        ++f.at;
    }
    auto value = parseWholeNumber(item);
    if (!value) throw ProgramError::of(errnum::TypeMismatch);
    return *value;
}

void PosixDisk::writeLine(int file, const std::string& text) {
    OpenFile& f = find(file);
    if (f.mode == OpenMode::Input) throw ProgramError::of(errnum::BadFileMode);
    std::string bytes = text;
    bytes += "\r\n";
    // A line either reaches the file whole or not at all: a failed write is cut off again.
    const std::string& target = f.mode == OpenMode::Append ? f.path : f.tempPath;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) fail(errno, target);
    try {
        writeAll(f.fd, bytes, target);
    } catch (const ProgramError&) {
        // The error being thrown says enough; these only undo what part of the line got through.
        if (::ftruncate(f.fd, st.st_size) == 0) ::lseek(f.fd, st.st_size, SEEK_SET);
        f.writeFailed = true;
        throw;
    }
}

bool PosixDisk::atEnd(int file) {
    OpenFile& f = findInput(file);
    return peek(f) < 0;
}

void PosixDisk::closeFile(OpenFile& f) {
    if (f.mode != OpenMode::Output) {
        ::close(f.fd);
        return;
    }
    if (int err = commitReplacement(f.fd, f.tempPath, f.path); err != 0) fail(err, f.path);
}

void PosixDisk::close(int file) {
    auto it = files_.find(file);
    if (it == files_.end()) throw ProgramError::of(errnum::BadFileNameOrNumber);
    OpenFile f = std::move(it->second);
    files_.erase(it);
    last_ = nullptr;
    closeFile(f);
}

int PosixDisk::beginClose(int file) {
    OpenFile& f = find(file);
    if (f.mode != OpenMode::Output || f.writeFailed) {
        close(file);
        return 0;
    }
    // The thread does all of the close: besides the flush, the rename may wait for the disk
    // too (freeing the old file's blocks).
    Flushing pending;
    pending.done =
        commits_.run([fd = f.fd, temp = f.tempPath, path = f.path] { return commitReplacement(fd, temp, path); });
    pending.path = f.path;
    files_.erase(file);
    last_ = nullptr;
    const int ticket = nextTicket_++;
    flushing_.emplace(ticket, std::move(pending));
    return ticket;
}

void PosixDisk::finish(Flushing& pending) {
    if (int err = pending.done.get(); err != 0) fail(err, pending.path);
}

void PosixDisk::finishClose(int ticket) {
    auto it = flushing_.find(ticket);
    if (it == flushing_.end()) return;  // finished already, by an open of its path
    Flushing pending = std::move(it->second);
    flushing_.erase(it);
    finish(pending);
}

void PosixDisk::finishPendingClose(const std::string& path) {
    for (auto it = flushing_.begin(); it != flushing_.end(); ++it) {
        if (it->second.path != path) continue;
        Flushing pending = std::move(it->second);
        flushing_.erase(it);
        finish(pending);
        return;
    }
}

void PosixDisk::finishPendingCloses() noexcept {
    while (!flushing_.empty()) {
        Flushing pending = std::move(flushing_.begin()->second);
        flushing_.erase(flushing_.begin());
        try {
            finish(pending);
        } catch (const ProgramError&) {
        }
    }
}

void PosixDisk::closeAll() {
    std::map<int, OpenFile> open;
    open.swap(files_);
    last_ = nullptr;
    std::optional<ProgramError> first;
    for (auto& [number, f] : open) {
        // A replacement that lost a line and was left open by the procedure writing it is
        // dropped: closing it here would make the half of it the file.
        if (f.mode == OpenMode::Output && f.writeFailed) {
            ::close(f.fd);
            ::unlink(f.tempPath.c_str());
            continue;
        }
        try {
            closeFile(f);
        } catch (const ProgramError& e) {
            if (!first) first = e;
        }
    }
    if (first) throw *first;
}

const char* diskOpName(DiskOp op) {
    switch (op) {
        case DiskOp::Attributes:
            return "attributes";
        case DiskOp::EntryExists:
            return "entryExists";
        case DiskOp::FileExists:
            return "fileExists";
        case DiskOp::CreateFolder:
            return "createFolder";
        case DiskOp::DeleteFile:
            return "deleteFile";
        case DiskOp::DeleteAllFiles:
            return "deleteAllFiles";
        case DiskOp::ListFiles:
            return "listFiles";
        case DiskOp::Open:
            return "open";
        case DiskOp::ReadLine:
            return "readLine";
        case DiskOp::ReadNumber:
            return "readNumber";
        case DiskOp::WriteLine:
            return "writeLine";
        case DiskOp::AtEnd:
            return "atEnd";
        case DiskOp::Close:
            return "close";
        case DiskOp::CloseAll:
            return "closeAll";
        case DiskOp::FinishClose:
            return "finishClose";
    }
    return "?";
}
