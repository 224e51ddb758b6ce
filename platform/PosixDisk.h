#pragma once
#include <future>
#include <map>
#include <string>

#include "platform/Disk.h"
#include "platform/JobThread.h"

// The real file system, through POSIX calls. Writes go straight to the kernel, so ending the
// process at any moment loses nothing that a step has written.
class PosixDisk : public Disk {
public:
    PosixDisk() = default;
    ~PosixDisk() override;
    PosixDisk(const PosixDisk&) = delete;
    PosixDisk& operator=(const PosixDisk&) = delete;

    void attributes(const std::string& path) override;
    bool entryExists(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    void createFolder(const std::string& path) override;
    void deleteFile(const std::string& path) override;
    void deleteAllFiles(const std::string& folder) override;
    std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix) override;
    int open(const std::string& path, OpenMode mode) override;
    std::string readLine(int file) override;
    void readLineInto(int file, std::string& line) override;
    bool nextLine(int file, std::string& scratch, std::string_view& line) override;
    double readNumber(int file) override;
    void writeLine(int file, const std::string& text) override;
    bool atEnd(int file) override;
    void close(int file) override;
    void closeAll() override;
    // The close of a replacement runs on a thread of its own while the caller goes on.
    int beginClose(int file) override;
    void finishClose(int ticket) override;
    // Every replacement still being flushed made the file, errors dropped: for the end of the
    // process, so that no replacement asked for is lost.
    void finishPendingCloses() noexcept;

private:
    struct OpenFile {
        int fd = -1;
        OpenMode mode = OpenMode::Input;
        std::string path;
        std::string tempPath;  // Output: the file being written, renamed over path at close
        std::string buffer;    // Input: bytes read ahead, in buffer[at, filled)
        std::size_t at = 0;
        std::size_t filled = 0;
        bool drained = false;
        bool writeFailed = false;  // Output: a line did not get through
    };
    struct Flushing {
        std::string path;
        std::future<int> done;  // the errno of the close, 0 when the new content is the file
    };
    void finish(Flushing& pending);
    void finishPendingClose(const std::string& path);

    OpenFile& find(int file);
    OpenFile& findInput(int file);
    bool fill(OpenFile& f);
    int peek(OpenFile& f);
    void closeFile(OpenFile& f);

    std::map<int, OpenFile> files_;
    std::map<int, Flushing> flushing_;  // by ticket
    int nextTicket_ = 1;
    JobThread commits_;  // declared last: its thread ends first
    int nextNumber_ = 1;
    int lastNumber_ = 0;  // the file last found, and where it is in files_
    OpenFile* last_ = nullptr;
};

// The error number for an errno of an operation on path.
int errorNumberFor(int err, const std::string& path);
