#include "platform/PosixDisk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

#include "platform/NumberText.h"
#include "platform/ProgramError.h"

namespace {

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// Something other than a regular file where a file is to be opened (a link not followed, a
// named pipe, a device): refused as a folder there is.
[[noreturn]] void notAFile() { throw ProgramError::of(errnum::PathFileAccess); }

// The failure of an open. A link is not followed (ELOOP). A named pipe or a socket opened for
// writing with nobody at its other end gives ENXIO, which stays the error that is (71), as for a
// device gone: the learner can take it away and try again, instead of the run ending.
[[noreturn]] void failOpen(int err, const std::string& path) {
    if (err == ELOOP) notAFile();
    fail(err, path);
}

// The file just opened is a regular one, or it is closed again and refused.
void requireRegularFile(SystemCalls& sys, int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return;
    sys.close(fd);
    notAFile();
}

bool endsWithNoCase(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// All of the bytes written, or the errno of the write that failed. A write that makes no
// progress is a full disk.
int writeAll(SystemCalls& sys, int fd, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = sys.write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Brings a folder's entries (a file made, renamed or removed in it) to the disk. A file system
// that cannot sync a folder (EINVAL) keeps its entries by its own rules.
int syncFolder(SystemCalls& sys, const std::string& folder) {
    int fd = sys.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return errno;
    int err = 0;
    if (sys.fsync(fd) != 0 && errno != EINVAL) err = errno;
    sys.close(fd);
    return err;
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

// The close of a replacement: its new file synced to the disk, renamed over the file, and the
// folder synced, so that the path holds the old file or the new one, each whole, and the new
// one for good once this returns 0. The errno of the first step that failed; the new file is
// then removed, unless the rename made it the file already.
int commitReplacement(SystemCalls& sys, int fd, const std::string& temp, const std::string& path) {
    int err = 0;
    if (sys.fsync(fd) != 0) err = errno;
    if (sys.close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && sys.rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        sys.unlink(temp.c_str());
        return err;
    }
    return syncFolder(sys, parentOf(path));
}

// ".user.txt.Q3x9Zp.new" beside "user.txt": hidden, so no list of the folder shows it.
std::string replacementName(const std::string& path) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mutex lock;
    static std::mt19937 gen = [] {
        std::random_device seed;
        return std::mt19937(seed() ^ static_cast<unsigned>(::getpid()));
    }();
    std::string suffix(6, 'x');
    {
        std::lock_guard<std::mutex> hold(lock);
        std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
        for (char& c : suffix) c = letters[pick(gen)];
    }
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + "." + nameOf(path) + "." + suffix + ".new";
}

constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// A new file made exclusively under a unique name beside path: its descriptor and name, or -1
// with errno set. It is locked while it is written (the lock goes with its descriptor), so that
// no other program takes it for one left behind.
int makeNewFile(SystemCalls& sys, const std::string& path, std::string& temp) {
    for (int tries = 0; tries < 100; ++tries) {
        temp = replacementName(path);
        int fd = sys.open(temp.c_str(), kNewFileFlags, 0644);
        if (fd >= 0) {
            // Where the file system keeps no locks, none is held, and no other program can tell
            // that the file is left behind either.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) return fd;
    }
    return -1;
}

// The one file of data that the drill program replaces; its removal lists and record logs grow
// by appends only.
constexpr const char* kUserFileName = "user.txt";

// How long the new file of a replacement stays unchanged before a program other than its writer
// may take it for left behind: its writer locks it only just after making it.
constexpr std::chrono::minutes kStaleAfter{10};

// Removes the new files that replacements of file in folder left behind (and the one of the
// program before, with its fixed name, where asked): plain files, none a link or a pipe, that
// nobody has locked and, with a minAge, that stayed unchanged for that long. Where the file system
// keeps no locks, nothing shows that their writer is gone, and they stay.
void removeStaleReplacements(SystemCalls& sys, const std::string& folder, const std::string& file, bool fixedName,
                             std::chrono::seconds minAge) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (isReplacementOf(name, file) || (fixedName && name == file + ".new")) names.push_back(name);
    }
    const std::time_t now = std::time(nullptr);
    for (const auto& name : names) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const int fd = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Removed while this program holds its lock: no writer can take it meanwhile.
        auto oldEnough = [&] { return minAge.count() == 0 || now - st.st_mtime >= minAge.count(); };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && oldEnough() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            sys.unlink((folder + "/" + name).c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

bool isReplacementOf(const std::string& name, const std::string& file) {
    const std::size_t size = file.size();
    if (name.size() != size + 12 || name[0] != '.' || name.compare(1, size, file) != 0 || name[size + 1] != '.')
        return false;
    const auto letters = name.begin() + static_cast<std::ptrdiff_t>(size + 2);
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    return std::all_of(letters, letters + 6, isLetter) && endsWith(name, ".new");
}

bool isReplacementName(const std::string& name) {
    // ".<file>.<six letters>.new", or "<file>.new" of the program before.
    if (!endsWith(name, ".new")) return false;
    if (name.size() >= 12 && name[0] == '.' && name[name.size() - 11] == '.') return true;
    return name == "user.txt.new";
}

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
        if (f.fd >= 0) sys_.close(f.fd);
        if (!f.tempPath.empty()) sys_.unlink(f.tempPath.c_str());
    }
}

bool PosixDisk::insideData(const std::string& path) const {
    return !dataFolder_.empty() && path.compare(0, dataFolder_.size(), dataFolder_) == 0;
}

bool PosixDisk::isDataFolder(const std::string& path) const {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return !dataFolder_.empty() && folder.size() + 1 == dataFolder_.size() &&
           dataFolder_.compare(0, folder.size(), folder) == 0;
}

bool PosixDisk::claimDataFolder(const std::string& datafolder) {
    dataFolder_ = datafolder;
    if (dataFolder_.empty() || dataFolder_.back() != '/') dataFolder_ += '/';
    dataFolder_ += "data/";
    if (lockDataFolder() != FolderLock::Result::Busy) return true;
    dataFolder_.clear();
    return false;
}

FolderLock::Result PosixDisk::lockDataFolder() {
    // The lock is on data itself, opened through whatever links lead to it, so that every way to
    // one folder meets at it. A data folder not there yet holds no lock until it is made.
    const std::string folder = dataFolder_.substr(0, dataFolder_.size() - 1);
    const FolderLock::Result lock = lock_.take(folder);
    // Only a folder this program holds is cleared, and only of what this program replaces: where
    // no lock can be taken, another program's replacement may be under way, and the chart's notes
    // are the chart's own.
    if (lock == FolderLock::Result::Taken) {
        removeStaleReplacements(sys_, folder, kUserFileName, true, std::chrono::seconds(0));
        swept_.insert(dataFolder_ + kUserFileName);
    }
    return lock;
}

void PosixDisk::sweepOnce(const std::string& path) {
    if (swept_.insert(path).second) removeStaleReplacements(sys_, parentOf(path), nameOf(path), false, kStaleAfter);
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
    // Inside data a link is no file of the program's, whatever it points to.
    struct stat st {};
    const int rc = insideData(path) ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (rc == 0) return S_ISREG(st.st_mode);
    if (errno == ENOENT || errno == ENOTDIR) return false;
    fail(errno, path);
}

void PosixDisk::createFolder(const std::string& path) {
    if (sys_.mkdir(path.c_str(), 0755) != 0) fail(errno, path);
    // The folder's own entry, on the disk before anything is written into it. A folder that
    // cannot be kept is taken back, so that trying again makes it again.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (int err = syncFolder(sys_, parentOf(trimmed)); err != 0) {
        ::rmdir(path.c_str());
        fail(err, path);
    }
    // The claimed data folder, made only now: taken before anything is written into it. Another
    // program that took it in between has it; this one writes nothing there.
    if (isDataFolder(path) && lockDataFolder() == FolderLock::Result::Busy)
        throw ProgramError::of(errnum::PathFileAccess);
}

void PosixDisk::deleteFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) fail(errno, path);
    if (!S_ISREG(st.st_mode)) throw ProgramError::of(errnum::PathFileAccess);
    // A file that allows no writing is read-only, also for root.
    if ((st.st_mode & 0222) == 0) throw ProgramError::of(errnum::PathFileAccess);
    if (sys_.unlink(path.c_str()) != 0) fail(errno, path);
}

void PosixDisk::deleteAllFiles(const std::string& folder) {
    // Nothing is deleted through a link; it exists, so "path not found" would be the wrong word.
    struct stat link {};
    if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) throw ProgramError::of(errnum::PathFileAccess);
    int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
    ::closedir(dir);
    // By name: an entry swapped for a link meanwhile goes itself, never what it points to.
    int failure = 0;
    for (const auto& name : names)
        if (sys_.unlink((folder + "/" + name).c_str()) != 0 && errno != ENOENT && failure == 0) failure = errno;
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
    // A replacement with LF ends is a replacement like any other.
    f.lfOnly = mode == OpenMode::OutputLf;
    if (f.lfOnly) mode = OpenMode::Output;
    f.mode = mode;
    f.path = path;
    if (isFolder(path)) throw ProgramError::of(errnum::PathFileAccess);
    // Never blocking: a named pipe would wait for its other end for ever.
    switch (mode) {
        case OpenMode::Input: {
            int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
            if (insideData(path)) flags |= O_NOFOLLOW;
            f.fd = sys_.open(path.c_str(), flags, 0);
            if (f.fd < 0) failOpen(errno, path);
            requireRegularFile(sys_, f.fd);
            break;
        }
        case OpenMode::Output:
        case OpenMode::OutputLf:
            // One replacement of a file at a time: one left open by a procedure that failed midway
            // is dropped, so that its close can neither commit its half nor fail on the new one's.
            for (auto it = files_.begin(); it != files_.end();) {
                if (it->second.mode == OpenMode::Output && it->second.path == path) {
                    dropNewFile(it->second);
                    it = files_.erase(it);
                } else {
                    ++it;
                }
            }
            last_ = nullptr;
            sweepOnce(path);
            f.fd = makeNewFile(sys_, path, f.tempPath);
            if (f.fd < 0) {
                f.tempPath.clear();
                failOpen(errno, path);
            }
            break;
        case OpenMode::Append: {
            const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
            f.fd = sys_.open(path.c_str(), flags, 0);
            if (f.fd < 0 && errno == ENOENT) {
                f.fd = sys_.open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
                f.folderUnsynced = f.fd >= 0;
            }
            if (f.fd < 0) failOpen(errno, path);
            requireRegularFile(sys_, f.fd);
            break;
        }
    }
    int number = nextNumber_++;
    files_.emplace(number, std::move(f));
    return number;
}

void PosixDisk::dropNewFile(OpenFile& f) noexcept {
    if (f.fd >= 0) sys_.close(f.fd);
    if (!f.tempPath.empty()) sys_.unlink(f.tempPath.c_str());
    f.fd = -1;
    f.tempPath.clear();
}

int PosixDisk::remakeNewFile(OpenFile& f) {
    int fd = makeNewFile(sys_, f.path, f.tempPath);
    if (fd < 0) {
        f.tempPath.clear();
        return errno;
    }
    f.fd = fd;
    int err = writeAll(sys_, f.fd, f.content.data(), f.content.size());
    if (err != 0) dropNewFile(f);
    return err;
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
        ssize_t n = sys_.read(f.fd, f.buffer.data() + kept, kReadAhead);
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

LineEndsRead PosixDisk::lineEndsRead(int file) { return findInput(file).ends; }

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
        if (ending == '\r' && peek(f) == '\n') {
            ++f.at;
            ++f.ends.crlf;
        } else {
            ++(ending == '\r' ? f.ends.cr : f.ends.lf);
        }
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
        if (*stop == '\r' && stop[1] == '\n') {
            ++f.at;
            ++f.ends.crlf;
        } else {
            ++(*stop == '\r' ? f.ends.cr : f.ends.lf);
        }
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
    bytes += f.lfOnly ? "\n" : "\r\n";
    if (f.mode == OpenMode::Output) {
        // A line that failed and is not tried again is missing from the new content for good.
        if (f.unwritten && *f.unwritten != text) f.lostLine = true;
        f.unwritten.reset();
        if (f.fd < 0)
            if (int err = remakeNewFile(f); err != 0) {
                f.unwritten = text;
                fail(err, f.path);
            }
        if (int err = writeAll(sys_, f.fd, bytes.data(), bytes.size()); err != 0) {
            // The new file goes at once; trying the line again makes it anew from what was written.
            dropNewFile(f);
            f.unwritten = text;
            fail(err, f.path);
        }
        f.content += bytes;
        return;
    }
    // An appended line is on the disk when this returns, or not in the file at all.
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) fail(errno, f.path);
    int err = writeAll(sys_, f.fd, bytes.data(), bytes.size());
    if (err == 0 && sys_.fdatasync(f.fd) != 0) err = errno;
    // A file this open made is found after a power cut only once its folder is synced.
    if (err == 0 && f.folderUnsynced) {
        err = syncFolder(sys_, parentOf(f.path));
        if (err == 0) f.folderUnsynced = false;
    }
    if (err != 0) {
        // The error being reported says enough; these only undo what part of the line got through.
        if (sys_.ftruncate(f.fd, st.st_size) == 0) sys_.fdatasync(f.fd);
        fail(err, f.path);
    }
}

bool PosixDisk::atEnd(int file) {
    OpenFile& f = findInput(file);
    return peek(f) < 0;
}

int PosixDisk::closeFile(OpenFile& f) {
    if (f.mode != OpenMode::Output) {
        sys_.close(f.fd);
        f.fd = -1;
        return 0;
    }
    if (f.unwritten) f.lostLine = true;
    // A replacement that lost a line is not the file, and never will be: it goes, the old file stays.
    if (f.lostLine) {
        dropNewFile(f);
        return 0;
    }
    if (f.fd < 0)
        if (int err = remakeNewFile(f); err != 0) return err;
    const int fd = std::exchange(f.fd, -1);
    const std::string temp = std::exchange(f.tempPath, std::string());
    return commitReplacement(sys_, fd, temp, f.path);
}

void PosixDisk::close(int file) {
    auto it = files_.find(file);
    if (it == files_.end()) throw ProgramError::of(errnum::BadFileNameOrNumber);
    last_ = nullptr;
    // A replacement that could not be committed stays open: trying the close again writes it anew.
    if (int err = closeFile(it->second); err != 0) fail(err, it->second.path);
    files_.erase(it);
}

int PosixDisk::beginClose(int file) {
    OpenFile& f = find(file);
    if (f.mode != OpenMode::Output || f.fd < 0 || f.lostLine || f.unwritten) {
        close(file);
        return 0;
    }
    // The thread does all of the close: besides the flush, the rename and the folder's sync may
    // wait for the disk too (freeing the old file's blocks).
    Flushing pending;
    pending.done = commits_.run(
        [&sys = sys_, fd = f.fd, temp = f.tempPath, path = f.path] { return commitReplacement(sys, fd, temp, path); });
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

void PosixDisk::endOfProgram() noexcept {
    finishPendingCloses();
    for (auto& [number, f] : files_)
        if (f.mode == OpenMode::Output) dropNewFile(f);
}

void PosixDisk::closeAll() {
    last_ = nullptr;
    int first = 0;
    std::string firstPath;
    for (auto it = files_.begin(); it != files_.end();) {
        // A replacement that cannot be committed stays, for a close-all tried again.
        if (int err = closeFile(it->second); err != 0) {
            if (first == 0) {
                first = err;
                firstPath = it->second.path;
            }
            ++it;
            continue;
        }
        it = files_.erase(it);
    }
    if (first != 0) fail(first, firstPath);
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

void PosixDisk::removeLeftReplacements(const std::vector<std::string>& files) {
    std::map<std::string, std::vector<std::string>> byFolder;
    for (const auto& path : files) byFolder[parentOf(path)].push_back(nameOf(path));
    for (const auto& [folder, names] : byFolder) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        std::vector<std::string> left;
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& file) { return isReplacementOf(name, file); }))
                continue;
            struct stat st {};
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                left.push_back(name);
        }
        ::closedir(dir);
        // One that cannot go stays hidden beside its file, as it was; it changes nothing read.
        for (const auto& entry : left) sys_.unlink((folder + "/" + entry).c_str());
    }
}
