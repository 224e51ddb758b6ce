#pragma once
#include <string>

// An advisory lock on a folder, held while this object lives. The kernel releases it when the
// process ends in any way, so a program that crashed never leaves its folder locked.
class FolderLock {
public:
    enum class Result {
        Taken,        // this program holds the folder now
        Busy,         // another program holds it
        Unavailable,  // the folder's file system keeps no such locks (nothing is held)
    };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on the folder, giving up one held on another folder before.
    Result take(const std::string& folder);
    void release();

private:
    int fd_ = -1;
};
