/*
 * Sits between a disk and the system calls, logs each call and makes chosen ones fail with a
 * chosen errno. Every call first runs check under lock_; a result other than 0 becomes errno and
 * -1, and otherwise the call goes to real_, apart from the two syncs. The lock guards the faults,
 * counts, logs and paths and is released before the real call, so a slow one does not hold up
 * other threads. Queries return copies for the same reason: the logs may grow meanwhile.
 */
#include "platform/testing/FaultySystemCalls.h"

#include <cerrno>
#include <utility>

void FaultySystemCalls::fail(const Fault& f) {
    std::lock_guard<std::mutex> hold(lock_);
    faults_.push_back(f);
}

void FaultySystemCalls::failNext(Call call, int err) {
    std::lock_guard<std::mutex> hold(lock_);
    // Counts are kept for each kind of call: after three opens, the fault is set for the fourth. A
    // kind not yet called starts from 0.
    faults_.push_back({call, counts_[call] + 1, err});
}

std::vector<FaultySystemCalls::Made> FaultySystemCalls::failed() const {
    std::lock_guard<std::mutex> hold(lock_);
    return failed_;
}

// Counts and logs stay, so positions of later faults still count from the beginning. The failure
// owed after a short write is dropped too, or it would hit a later write.
void FaultySystemCalls::clearFaults() {
    std::lock_guard<std::mutex> hold(lock_);
    faults_.clear();
    afterShortWrite_ = 0;
}

int FaultySystemCalls::count(Call call) const {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
}

int FaultySystemCalls::faultsInjected() const {
    std::lock_guard<std::mutex> hold(lock_);
    return injected_;
}

std::vector<FaultySystemCalls::Made> FaultySystemCalls::calls() const {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
}

// Called with lock_ already held, as check is; taking it again here would deadlock. The path is
// the one the file was opened under, also after a rename.
std::string FaultySystemCalls::pathOf(int fd) const {
    auto it = paths_.find(fd);
    return it == paths_.end() ? std::string() : it->second;
}

int FaultySystemCalls::check(Call call, const std::string& path, bool* shortWrite) {
    calls_.push_back({call, path});
    // Raised before the faults are tried, so the first call of a kind is 1 and failed calls count
    // as well.
    const int n = ++counts_[call];
    // The second half of a short write: the write after it fails once, whichever descriptor it
    // uses, and exchange clears the debt. The faults are not looked at for this write.
    if (call == Call::Write && afterShortWrite_ != 0) {
        ++injected_;
        failed_.push_back({call, path});
        return std::exchange(afterShortWrite_, 0);
    }
    for (const Fault& f : faults_) {
        // A fault at 3 hits just the third call of its kind; a lasting one hits the third and all
        // after it.
        if (f.call != call || (f.lasting ? n < f.at : n != f.at)) continue;
        // Only write passes a shortWrite pointer, so for other calls such a fault is a plain
        // failure. Nothing is counted as injected yet, because this write still succeeds in part.
        if (f.shortWrite && shortWrite) {
            *shortWrite = true;
            afterShortWrite_ = f.err;
            return 0;
        }
        ++injected_;
        failed_.push_back({call, path});
        return f.err;
    }
    return 0;
}

int FaultySystemCalls::open(const char* path, int flags, mode_t mode) {
    std::unique_lock<std::mutex> hold(lock_);
    if (int err = check(Call::Open, path)) {
        errno = err;
        return -1;
    }
    // Released for the real call and taken again to store the path, since the descriptor is known
    // only afterwards.
    hold.unlock();
    int fd = real_.open(path, flags, mode);
    hold.lock();
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

ssize_t FaultySystemCalls::read(int fd, void* bytes, std::size_t size) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (int err = check(Call::Read, pathOf(fd))) {
            errno = err;
            return -1;
        }
    }
    return real_.read(fd, bytes, size);
}

ssize_t FaultySystemCalls::write(int fd, const void* bytes, std::size_t size) {
    // Set by check when this write is to be cut short: of 10 bytes 5 are written and 5 returned. A
    // write of 0 or 1 byte goes through whole, and the next one still fails.
    bool cut = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (int err = check(Call::Write, pathOf(fd), &cut)) {
            errno = err;
            return -1;
        }
    }
    // A write the kernel ends part way: the caller learns of the failure only when it goes on.
    if (cut && size >= 2) return real_.write(fd, bytes, size / 2);
    return real_.write(fd, bytes, size);
}

int FaultySystemCalls::ftruncate(int fd, off_t size) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (int err = check(Call::Ftruncate, pathOf(fd))) {
            errno = err;
            return -1;
        }
    }
    return real_.ftruncate(fd, size);
}

// Success here says nothing about the real disk; only the call's place in the log and its injected
// failure are real.
int FaultySystemCalls::fsync(int fd) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (int err = check(Call::Fsync, pathOf(fd))) {
            errno = err;
            return -1;
        }
    }
    // Counted and failed on request, but not made: no test cuts the power, and the machine's
    // disk would make every case wait for it.
    (void)fd;
    return 0;
}

int FaultySystemCalls::fdatasync(int fd) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (int err = check(Call::Fdatasync, pathOf(fd))) {
            errno = err;
            return -1;
        }
    }
    (void)fd;
    return 0;
}

int FaultySystemCalls::close(int fd) {
    std::unique_lock<std::mutex> hold(lock_);
    int err = check(Call::Close, pathOf(fd));
    // Forgotten before the descriptor is freed: another thread's open could get the same number at
    // once, and erasing later would drop the new file's path.
    paths_.erase(fd);
    hold.unlock();
    // A failing close still frees the descriptor, as the kernel's does.
    int rc = real_.close(fd);
    // The injected error wins over whatever the real close returned.
    if (err != 0) {
        errno = err;
        return -1;
    }
    return rc;
}

int FaultySystemCalls::rename(const char* from, const char* to) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Logged under the target, so a log entry for a rename names the new path, not the one
        // moved away.
        if (int err = check(Call::Rename, to)) {
            errno = err;
            return -1;
        }
    }
    return real_.rename(from, to);
}

int FaultySystemCalls::unlink(const char* path) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // An injected failure returns before the real call, so the file stays where it is.
        if (int err = check(Call::Unlink, path)) {
            errno = err;
            return -1;
        }
    }
    return real_.unlink(path);
}

int FaultySystemCalls::mkdir(const char* path, mode_t mode) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (int err = check(Call::Mkdir, path)) {
            errno = err;
            return -1;
        }
    }
    return real_.mkdir(path, mode);
}

const char* callName(FaultySystemCalls::Call call) {
    using C = FaultySystemCalls::Call;
    // Without a default, a compiler can warn when a new Call has no name here; "?" is left for
    // values outside the list.
    switch (call) {
        case C::Open:
            return "open";
        case C::Read:
            return "read";
        case C::Write:
            return "write";
        case C::Fsync:
            return "fsync";
        case C::Fdatasync:
            return "fdatasync";
        case C::Rename:
            return "rename";
        case C::Mkdir:
            return "mkdir";
        case C::Unlink:
            return "unlink";
        case C::Ftruncate:
            return "ftruncate";
        case C::Close:
            return "close";
    }
    return "?";
}

// Gives the errno to inject for a program error number: 61 becomes ENOSPC, and a number not listed
// becomes EIO.
int errnoFor(int number) {
    switch (number) {
        case 71:
            return ENOMEDIUM;
        case 52:
            return EBADF;
        case 53:
            return ENOENT;
        case 58:
            return EEXIST;
        case 61:
            return ENOSPC;
        case 67:
            return EMFILE;
        case 70:
            return EACCES;
        case 75:
            return EROFS;
        case 76:
            return ENOTDIR;
        default:
            return EIO;
    }
}
