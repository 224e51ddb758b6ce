#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SystemCalls.h"

// System calls passed to the real ones, counted by kind, with chosen ones failing inside the
// disk's operation: a write cut short, a sync or a rename that fails. Syncs are counted but not
// made (no test cuts the power). Safe to call from the disk's flushing thread.
class FaultySystemCalls : public SystemCalls {
public:
    enum class Call { Open, Read, Write, Fsync, Fdatasync, Rename, Mkdir, Unlink, Ftruncate, Close };
    struct Fault {
        Call call = Call::Write;
        int at = 1;               // the Nth call of that kind, counted from 1
        int err = EIO;            // the errno it fails with
        bool lasting = false;     // that call and every later one of its kind fail
        bool shortWrite = false;  // a write: half of the bytes reach the file, the rest fails
    };
    struct Made {
        Call call;
        std::string path;  // the path, or the path the descriptor was opened with
    };

    explicit FaultySystemCalls(SystemCalls& real = systemCalls()) : real_(real) {}

    void fail(const Fault& f);
    // The next call of that kind fails with err.
    void failNext(Call call, int err);
    void clearFaults();
    int count(Call call) const;
    int faultsInjected() const;
    std::vector<Made> calls() const;
    // The calls that were made to fail.
    std::vector<Made> failed() const;

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* bytes, std::size_t size) override;
    ssize_t write(int fd, const void* bytes, std::size_t size) override;
    int ftruncate(int fd, off_t size) override;
    int fsync(int fd) override;
    int fdatasync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int mkdir(const char* path, mode_t mode) override;

private:
    // Counts the call; the errno it must fail with, or 0.
    int check(Call call, const std::string& path, bool* shortWrite = nullptr);
    std::string pathOf(int fd) const;

    SystemCalls& real_;
    mutable std::mutex lock_;
    std::vector<Fault> faults_;
    std::vector<Made> calls_;
    std::vector<Made> failed_;
    std::map<Call, int> counts_;
    std::map<int, std::string> paths_;  // by descriptor
    int injected_ = 0;
    int afterShortWrite_ = 0;  // the errno of the write that follows a cut-short one
};

const char* callName(FaultySystemCalls::Call call);
// An errno that the real disk reports as the error number given (71 disk not ready, 61 disk
// full, ...), for a file in a folder that exists.
int errnoFor(int number);
