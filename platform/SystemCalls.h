#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

// The system calls by which the disk reads, changes and syncs the file system, behind one seam:
// tests put a layer under the disk that fails a call part way (a short write, a failing sync or
// rename) or records what reached the file system. Each returns and sets errno as the call does.
// Calls may come from the disk's flushing thread as well as from the caller's.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
    virtual ssize_t read(int fd, void* bytes, std::size_t size) { return ::read(fd, bytes, size); }
    virtual ssize_t write(int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); }
    virtual int ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }
    virtual int fsync(int fd) { return ::fsync(fd); }
    virtual int fdatasync(int fd) { return ::fdatasync(fd); }
    virtual int close(int fd) { return ::close(fd); }
    virtual int rename(const char* from, const char* to) { return ::rename(from, to); }
    virtual int unlink(const char* path) { return ::unlink(path); }
    virtual int mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
};

// The system's own calls.
SystemCalls& systemCalls();
