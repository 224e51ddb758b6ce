#pragma once
#include <string>

#include "platform/Disk.h"
#include "platform/ProgramError.h"

// A file opened for reading that is closed again however the reading ends.
class InputFile {
public:
    InputFile(Disk& disk, const std::string& path) : disk_(disk), file_(disk.open(path, OpenMode::Input)) {}
    ~InputFile() {
        if (file_ == 0) return;
        try {
            disk_.close(file_);
        } catch (const ProgramError&) {
            // The error that ended the reading is the one to report.
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int number() const { return file_; }
    // Closes the file where the reading is done, reporting a failure to close.
    void close() {
        int file = file_;
        file_ = 0;
        disk_.close(file);
    }

private:
    Disk& disk_;
    int file_;
};
