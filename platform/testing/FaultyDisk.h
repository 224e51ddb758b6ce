#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Disk.h"

// A disk that passes every operation to a real one, records it, and fails the ones chosen.
class FaultyDisk : public Disk {
public:
    struct Fault {
        std::optional<DiskOp> op;  // only this kind of operation; any when unset
        std::string pathContains;  // only operations on a path containing this; any when empty
        int atCall = 0;            // only the Nth operation (counted from 1 over all kinds); any when 0
        int number = 71;           // the error number thrown
        int times = 1;             // how often it fails; -1 for ever
        int fromCall = 0;          // only the Nth operation and every later one; any when 0
    };
    struct Call {
        DiskOp op;
        std::string path;
    };

    explicit FaultyDisk(Disk& real) : real_(real) {}

    void fail(Fault f) { faults_.push_back(std::move(f)); }
    // A write fails inside the real disk, as a real one does, so that the disk knows its line did
    // not get through: arm(number) makes the real disk's next write fail with that number.
    // Without it the write fails before the real one runs, like every other operation.
    void failWritesInside(std::function<void(int number)> arm) { armInside_ = std::move(arm); }
    void clearFaults() { faults_.clear(); }
    const std::vector<Call>& calls() const { return calls_; }
    int callCount() const { return static_cast<int>(calls_.size()); }
    int count(DiskOp op) const;
    int faultsThrown() const { return thrown_; }

    void attributes(const std::string& path) override;
    bool entryExists(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    void createFolder(const std::string& path) override;
    void deleteFile(const std::string& path) override;
    void deleteAllFiles(const std::string& folder) override;
    std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix) override;
    int open(const std::string& path, OpenMode mode) override;
    std::string readLine(int file) override;
    double readNumber(int file) override;
    void writeLine(int file, const std::string& text) override;
    LineEndsRead lineEndsRead(int file) override { return real_.lineEndsRead(file); }
    bool atEnd(int file) override;
    void close(int file) override;
    void closeAll() override;
    // beginClose counts as the file's close; its finish is a step of its own.
    int beginClose(int file) override;
    void finishClose(int ticket) override;
    // Passed on as it is: no fault is injected into the start's claim.
    bool claimDataFolder(const std::string& datafolder) override { return real_.claimDataFolder(datafolder); }
    void removeLeftReplacements(const std::vector<std::string>& files) override { real_.removeLeftReplacements(files); }

private:
    // Counts the operation and throws the fault chosen for it, or gives its number when the
    // fault is to happen inside the real operation; 0 when none is chosen.
    int check(DiskOp op, const std::string& path, bool inside = false);
    std::string pathOf(int file) const;

    Disk& real_;
    std::vector<Fault> faults_;
    std::vector<Call> calls_;
    std::map<int, std::string> paths_;
    std::map<int, std::string> flushing_;  // path by ticket
    int thrown_ = 0;
    std::function<void(int)> armInside_;
};
