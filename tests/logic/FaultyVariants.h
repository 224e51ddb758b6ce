#pragma once
// Deliberately faulty disks and system-call layers: each does what the program must not, so
// that a test shows its check finds it.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Disk.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/SystemCalls.h"
#include "tests/support/TestWorld.h"

namespace variant {

// Passes every operation on; a variant overrides what it does worse.
class PassingDisk : public Disk {
public:
    explicit PassingDisk(Disk& next) : next_(next) {}
    void attributes(const std::string& p) override { next_.attributes(p); }
    bool entryExists(const std::string& p) override { return next_.entryExists(p); }
    bool fileExists(const std::string& p) override { return next_.fileExists(p); }
    void createFolder(const std::string& p) override { next_.createFolder(p); }
    void deleteFile(const std::string& p) override { next_.deleteFile(p); }
    void deleteAllFiles(const std::string& f) override { next_.deleteAllFiles(f); }
    std::vector<std::string> listFiles(const std::string& f, const std::string& s) override {
        return next_.listFiles(f, s);
    }
    int open(const std::string& path, OpenMode mode) override { return next_.open(path, mode); }
    std::string readLine(int f) override { return next_.readLine(f); }
    double readNumber(int f) override { return next_.readNumber(f); }
    void writeLine(int f, const std::string& t) override { next_.writeLine(f, t); }
    bool atEnd(int f) override { return next_.atEnd(f); }
    void close(int f) override { next_.close(f); }
    void closeAll() override { next_.closeAll(); }
    int beginClose(int f) override { return next_.beginClose(f); }
    void finishClose(int ticket) override { next_.finishClose(ticket); }
    bool claimDataFolder(const std::string& d) override { return next_.claimDataFolder(d); }

protected:
    Disk& next_;
};

// What the disk once did: a line whose write failed is left out, and the rest of the
// replacement becomes the file at its close.
class LineSkippingWriter : public PassingDisk {
public:
    using PassingDisk::PassingDisk;
    int open(const std::string& path, OpenMode mode) override {
        int file = next_.open(path, mode);
        if (mode == OpenMode::Output) replacements_[file] = {path, file, {}};
        return file;
    }
    void writeLine(int f, const std::string& t) override {
        auto it = replacements_.find(f);
        if (it == replacements_.end()) return next_.writeLine(f, t);
        Replacement& r = it->second;
        try {
            next_.writeLine(r.real, t);
            r.lines.push_back(t);
        } catch (const ProgramError&) {
            // Starts the replacement again with the lines that got through, and goes on.
            r.real = next_.open(r.path, OpenMode::Output);
            for (const auto& line : r.lines) next_.writeLine(r.real, line);
            throw;
        }
    }
    void close(int f) override { next_.close(real(f)); }
    int beginClose(int f) override { return next_.beginClose(real(f)); }

private:
    struct Replacement {
        std::string path;
        int real;
        std::vector<std::string> lines;
    };
    int real(int f) const {
        auto it = replacements_.find(f);
        return it == replacements_.end() ? f : it->second.real;
    }
    std::map<int, Replacement> replacements_;
};

// A disk that calls every error it does not know "disk not ready": file not found, path not
// found, already exists, too many files, path or file access error.
class LumpingErrors : public PassingDisk {
public:
    using PassingDisk::PassingDisk;
    void attributes(const std::string& p) override {
        lumped([&] { next_.attributes(p); });
    }
    bool entryExists(const std::string& p) override {
        return lumped([&] { return next_.entryExists(p); });
    }
    bool fileExists(const std::string& p) override {
        return lumped([&] { return next_.fileExists(p); });
    }
    void createFolder(const std::string& p) override {
        lumped([&] { next_.createFolder(p); });
    }
    void deleteAllFiles(const std::string& f) override {
        lumped([&] { next_.deleteAllFiles(f); });
    }
    int open(const std::string& path, OpenMode mode) override {
        return lumped([&] { return next_.open(path, mode); });
    }
    std::string readLine(int f) override {
        return lumped([&] { return next_.readLine(f); });
    }
    double readNumber(int f) override {
        return lumped([&] { return next_.readNumber(f); });
    }
    void writeLine(int f, const std::string& t) override {
        lumped([&] { next_.writeLine(f, t); });
    }
    bool atEnd(int f) override {
        return lumped([&] { return next_.atEnd(f); });
    }
    void close(int f) override {
        lumped([&] { next_.close(f); });
    }
    void closeAll() override {
        lumped([&] { next_.closeAll(); });
    }

private:
    template <typename Op>
    auto lumped(Op op) -> decltype(op()) {
        try {
            return op();
        } catch (const ProgramError& e) {
            switch (e.number()) {
                case errnum::FileNotFound:
                case errnum::FileAlreadyExists:
                case errnum::TooManyFiles:
                case errnum::PathFileAccess:
                case errnum::PathNotFound:
                    throw ProgramError::of(errnum::DiskNotReady);
                default:
                    throw;
            }
        }
    }
};

// Passes every system call on; a variant overrides what it does worse.
class PassingCalls : public SystemCalls {
public:
    explicit PassingCalls(SystemCalls& next) : next_(next) {}
    int open(const char* path, int flags, mode_t mode) override { return next_.open(path, flags, mode); }
    ssize_t read(int fd, void* b, std::size_t n) override { return next_.read(fd, b, n); }
    ssize_t write(int fd, const void* b, std::size_t n) override { return next_.write(fd, b, n); }
    int ftruncate(int fd, off_t size) override { return next_.ftruncate(fd, size); }
    int fsync(int fd) override { return next_.fsync(fd); }
    int fdatasync(int fd) override { return next_.fdatasync(fd); }
    int close(int fd) override { return next_.close(fd); }
    int rename(const char* from, const char* to) override { return next_.rename(from, to); }
    int unlink(const char* path) override { return next_.unlink(path); }
    int mkdir(const char* path, mode_t mode) override { return next_.mkdir(path, mode); }

protected:
    SystemCalls& next_;
};

inline std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
inline std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

// The program before: the new file of a replacement under one fixed name, "user.txt.new",
// opened with truncation and through whatever link is there.
class FixedNewFileName : public PassingCalls {
public:
    using PassingCalls::PassingCalls;
    int open(const char* path, int flags, mode_t mode) override {
        const std::string name = baseName(path);
        if (!(flags & O_EXCL) || !isReplacementName(name) || name[0] != '.') return next_.open(path, flags, mode);
        // ".user.txt.Ab3dE9.new" -> "user.txt.new"
        const std::string fixed = folderOf(path) + "/" + name.substr(1, name.size() - 12) + ".new";
        fixed_[path] = fixed;
        return next_.open(fixed.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    }
    int rename(const char* from, const char* to) override { return next_.rename(named(from).c_str(), to); }
    int unlink(const char* path) override { return next_.unlink(named(path).c_str()); }

private:
    std::string named(const std::string& path) const {
        auto it = fixed_.find(path);
        return it == fixed_.end() ? path : it->second;
    }
    std::map<std::string, std::string> fixed_;
};

// Leaves the new file of a replacement that failed where it is.
class LeavesNewFiles : public PassingCalls {
public:
    using PassingCalls::PassingCalls;
    int unlink(const char* path) override { return isReplacementName(baseName(path)) ? 0 : next_.unlink(path); }
};

// Takes a sync that failed for one that worked.
class IgnoresSyncErrors : public PassingCalls {
public:
    using PassingCalls::PassingCalls;
    int fsync(int fd) override {
        next_.fsync(fd);
        return 0;
    }
    int fdatasync(int fd) override {
        next_.fdatasync(fd);
        return 0;
    }
};

// Never syncs a folder: a rename or a file made there may not survive a power cut.
class NoFolderSync : public PassingCalls {
public:
    using PassingCalls::PassingCalls;
    int fsync(int fd) override {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return 0;
        return next_.fsync(fd);
    }
};

// Never syncs a file: its writes may not have reached the disk when a rename makes it the file.
class NoFileSync : public PassingCalls {
public:
    using PassingCalls::PassingCalls;
    int fsync(int fd) override {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return 0;
        return next_.fsync(fd);
    }
    int fdatasync(int) override { return 0; }
};

template <typename Layer>
CallsWrap calls() {
    return [](SystemCalls& next) { return std::make_unique<Layer>(next); };
}
template <typename Wrapper>
DiskWrap disk() {
    return [](Disk& next) { return std::make_unique<Wrapper>(next); };
}

}  // namespace variant
