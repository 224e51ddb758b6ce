#pragma once
// Crash safety: a child process runs a procedure on a data folder and is killed at one of its
// writes (before it reaches the kernel, or right after); the parent then starts again on the
// same folder and checks what survived.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Disk.h"
#include "platform/PosixDisk.h"
#include "tests/support/TestWorld.h"

namespace crash {

// Passes every operation to the real disk; kills the process at the Nth write or close.
class KillingDisk : public Disk {
public:
    enum class When { Before, After };
    KillingDisk(Disk& real, int killAt, When when) : real_(real), killAt_(killAt), when_(when) {}

    int writes() const { return writes_; }

    void attributes(const std::string& p) override { real_.attributes(p); }
    bool entryExists(const std::string& p) override { return real_.entryExists(p); }
    bool fileExists(const std::string& p) override { return real_.fileExists(p); }
    void createFolder(const std::string& p) override { real_.createFolder(p); }
    void deleteFile(const std::string& p) override {
        around([&] { real_.deleteFile(p); });
    }
    void deleteAllFiles(const std::string& f) override {
        around([&] { real_.deleteAllFiles(f); });
    }
    std::vector<std::string> listFiles(const std::string& f, const std::string& s) override {
        return real_.listFiles(f, s);
    }
    int open(const std::string& path, OpenMode mode) override { return real_.open(path, mode); }
    std::string readLine(int f) override { return real_.readLine(f); }
    double readNumber(int f) override { return real_.readNumber(f); }
    void writeLine(int f, const std::string& t) override {
        around([&] { real_.writeLine(f, t); });
    }
    bool atEnd(int f) override { return real_.atEnd(f); }
    void close(int f) override {
        around([&] { real_.close(f); });
    }
    void closeAll() override {
        around([&] { real_.closeAll(); });
    }
    // A close in two steps may be killed between them, while the real disk's thread flushes.
    int beginClose(int f) override {
        int ticket = 0;
        around([&] { ticket = real_.beginClose(f); });
        return ticket;
    }
    void finishClose(int ticket) override {
        around([&] { real_.finishClose(ticket); });
    }
    bool claimDataFolder(const std::string& d) override { return real_.claimDataFolder(d); }

private:
    template <typename Op>
    void around(Op op) {
        ++writes_;
        if (writes_ == killAt_ && when_ == When::Before) ::kill(::getpid(), SIGKILL);
        op();
        if (writes_ == killAt_ && when_ == When::After) ::kill(::getpid(), SIGKILL);
    }
    Disk& real_;
    int killAt_;
    When when_;
    int writes_ = 0;
};

// The real file system behind a disk that kills the process at its Nth write, close or delete
// (never when killAt is 0), optionally through a wrapper of the real disk.
struct KillingRealDisk {
    KillingRealDisk(int killAt, KillingDisk::When when, const DiskWrap& wrap = {})
        : wrapped(wrap ? wrap(real) : nullptr), disk(wrapped ? *wrapped : real, killAt, when) {}
    PosixDisk real;
    std::unique_ptr<Disk> wrapped;
    KillingDisk disk;
};

// Runs body in a child process; true when the child died of SIGKILL, false when it exited.
inline bool runKilled(const std::function<void()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace crash
