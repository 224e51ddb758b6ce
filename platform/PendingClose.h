#pragma once
#include <utility>

#include "platform/Disk.h"

// A replacement being flushed while its owner goes on. Finished by finish(), or at the latest
// when it goes out of scope, where an error is dropped (the owner is failing already).
class PendingClose {
public:
    PendingClose() = default;
    PendingClose(Disk& disk, int file) : disk_(&disk), ticket_(disk.beginClose(file)) {}
    ~PendingClose() { finishQuietly(); }
    PendingClose(PendingClose&& other) noexcept : disk_(std::exchange(other.disk_, nullptr)), ticket_(other.ticket_) {}
    PendingClose& operator=(PendingClose&& other) noexcept {
        if (this != &other) {
            finishQuietly();
            disk_ = std::exchange(other.disk_, nullptr);
            ticket_ = other.ticket_;
        }
        return *this;
    }
    PendingClose(const PendingClose&) = delete;
    PendingClose& operator=(const PendingClose&) = delete;

    void finish() {
        if (Disk* disk = std::exchange(disk_, nullptr)) disk->finishClose(ticket_);
    }

private:
    void finishQuietly() noexcept {
        try {
            finish();
        } catch (...) {
        }
    }

    Disk* disk_ = nullptr;
    int ticket_ = 0;
};
