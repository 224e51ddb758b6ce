/*
 * Puts a recording and failing layer in front of a real disk. Each operation first goes through
 * check, which logs it and throws if a fault matches, so a failed operation normally never reaches
 * the real disk. Operations on open files carry only a number, so open remembers the path for it
 * and close forgets it, which lets faults match by path throughout.
 */
#include "platform/testing/FaultyDisk.h"

#include <algorithm>

#include "platform/ProgramError.h"

// Failed operations count too, since check logs before it throws.
int FaultyDisk::count(DiskOp op) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [op](const Call& c) { return c.op == op; }));
}

std::string FaultyDisk::pathOf(int file) const {
    auto it = paths_.find(file);
    return it == paths_.end() ? std::string() : it->second;
}

int FaultyDisk::check(DiskOp op, const std::string& path, bool inside) {
    calls_.push_back({op, path});
    // Taken after the logging, so the first operation is number 1.
    int n = callCount();
    // The first fault that passes all its conditions is the only one used for this operation. With
    // fromCall 5 and times 2, the fifth and sixth operations fail, and then the fault is spent at
    // 0 and skipped.
    for (auto& f : faults_) {
        if (f.times == 0) continue;
        if (f.op && *f.op != op) continue;
        if (!f.pathContains.empty() && path.find(f.pathContains) == std::string::npos) continue;
        if (f.atCall != 0 && f.atCall != n) continue;
        if (f.fromCall != 0 && n < f.fromCall) continue;
        // A negative count is left alone and so never runs out.
        if (f.times > 0) --f.times;
        ++thrown_;
        if (inside) return f.number;
        throw ProgramError::of(f.number);
    }
    return 0;
}

void FaultyDisk::attributes(const std::string& path) {
    check(DiskOp::Attributes, path);
    real_.attributes(path);
}
bool FaultyDisk::entryExists(const std::string& path) {
    check(DiskOp::EntryExists, path);
    return real_.entryExists(path);
}
bool FaultyDisk::fileExists(const std::string& path) {
    check(DiskOp::FileExists, path);
    return real_.fileExists(path);
}
void FaultyDisk::createFolder(const std::string& path) {
    check(DiskOp::CreateFolder, path);
    real_.createFolder(path);
}
void FaultyDisk::deleteFile(const std::string& path) {
    check(DiskOp::DeleteFile, path);
    real_.deleteFile(path);
}
void FaultyDisk::deleteAllFiles(const std::string& folder) {
    check(DiskOp::DeleteAllFiles, folder);
    real_.deleteAllFiles(folder);
}
std::vector<std::string> FaultyDisk::listFiles(const std::string& folder, const std::string& suffix) {
    check(DiskOp::ListFiles, folder);
    return real_.listFiles(folder, suffix);
}
int FaultyDisk::open(const std::string& path, OpenMode mode) {
    check(DiskOp::Open, path);
    int file = real_.open(path, mode);
    // Reached only when the open succeeded, so a failed one leaves no path behind.
    paths_[file] = path;
    return file;
}
std::string FaultyDisk::readLine(int file) {
    check(DiskOp::ReadLine, pathOf(file));
    return real_.readLine(file);
}
double FaultyDisk::readNumber(int file) {
    check(DiskOp::ReadNumber, pathOf(file));
    return real_.readNumber(file);
}
void FaultyDisk::writeLine(int file, const std::string& text) {
    // When an arm function is set, check hands the number back instead of throwing, and the real
    // disk's write is made to fail with it.
    const int number = check(DiskOp::WriteLine, pathOf(file), static_cast<bool>(armInside_));
    if (number != 0) armInside_(number);
    real_.writeLine(file, text);
    if (number != 0) throw ProgramError::of(number);  // the real disk did not fail after all
}
bool FaultyDisk::atEnd(int file) {
    check(DiskOp::AtEnd, pathOf(file));
    return real_.atEnd(file);
}
void FaultyDisk::close(int file) {
    check(DiskOp::Close, pathOf(file));
    real_.close(file);
    paths_.erase(file);
}
void FaultyDisk::closeAll() {
    // Logged with an empty path, so a fault that asks for a path never matches it.
    check(DiskOp::CloseAll, {});
    real_.closeAll();
    paths_.clear();
}

int FaultyDisk::beginClose(int file) {
    // Copied first, because the path is needed for the ticket after the file's entry is gone.
    const std::string path = pathOf(file);
    check(DiskOp::Close, path);
    int ticket = real_.beginClose(file);
    paths_.erase(file);
    // Ticket 0 gets no entry; any other keeps the path so that a fault can also match the finish.
    if (ticket != 0) flushing_[ticket] = path;
    return ticket;
}
// As with every operation, a fault stops the real one: that replacement stays pending until its
// path is opened again or the real disk ends.
void FaultyDisk::finishClose(int ticket) {
    auto it = flushing_.find(ticket);
    // An unknown ticket is still logged and passed on, with an empty path.
    check(DiskOp::FinishClose, it == flushing_.end() ? std::string() : it->second);
    if (it != flushing_.end()) flushing_.erase(it);
    real_.finishClose(ticket);
}
