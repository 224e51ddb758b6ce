#pragma once
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/Disk.h"
#include "platform/FolderLock.h"
#include "platform/JobThread.h"
#include "platform/SystemCalls.h"

// The real file system, through POSIX calls. Writes go straight to the kernel, so ending the
// process at any moment loses nothing that a step has written; what a step reports written is
// on the disk (synced), so a power cut loses nothing either.
//
// Only regular files are opened, never blocking (a named pipe is refused, not waited for).
// Files to write, and every file inside the data folder claimed, are opened without following
// a link. A replacement is written to a new file made exclusively under a unique name beside
// the old one, locked while it is written, synced, renamed over it, and the folder synced.
//
// The first replacement of a path removes the new files that earlier replacements of that path
// left behind when their program was killed: only those no program has locked and that nobody
// changed for minutes, so that another program's replacement under way stays. A program thus
// removes only the stale files of the files it writes itself.
class PosixDisk : public Disk {
public:
    explicit PosixDisk(SystemCalls& sys = systemCalls()) : sys_(sys) {}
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
    LineEndsRead lineEndsRead(int file) override;
    bool atEnd(int file) override;
    void close(int file) override;
    void closeAll() override;
    // The close of a replacement runs on a thread of its own while the caller goes on.
    int beginClose(int file) override;
    void finishClose(int ticket) override;
    bool claimDataFolder(const std::string& datafolder) override;
    void removeLeftReplacements(const std::vector<std::string>& files) override;
    // Every replacement still being flushed made the file, errors dropped: for the end of the
    // process, so that no replacement asked for is lost.
    void finishPendingCloses() noexcept;
    // The end of the program: the pending closes finished, and the new files of replacements
    // that were never closed removed (they never become the file).
    void endOfProgram() noexcept;

private:
    struct OpenFile {
        int fd = -1;  // Output: -1 while there is no new file (removed after a failure)
        OpenMode mode = OpenMode::Input;
        std::string path;
        std::string tempPath;                  // Output: the new file being written, renamed over path at close
        std::string content;                   // Output: the lines written, to write the new file again after a failure
        std::optional<std::string> unwritten;  // Output: a line whose write failed, until it is tried again
        bool lostLine = false;        // Output: a line never got through: the replacement never becomes the file
        bool folderUnsynced = false;  // Append: the file was made by this open; its folder not yet synced
        std::string buffer;           // Input: bytes read ahead, in buffer[at, filled)
        std::size_t at = 0;
        std::size_t filled = 0;
        bool drained = false;
        LineEndsRead ends;    // Input: the line ends read so far
        bool lfOnly = false;  // Output: lines end with LF alone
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
    // Commits a replacement (0, or the errno of the step that failed) or closes any other file.
    int closeFile(OpenFile& f);
    // Makes a replacement's new file anew with what was written to it: 0, or the errno.
    int remakeNewFile(OpenFile& f);
    void dropNewFile(OpenFile& f) noexcept;
    bool insideData(const std::string& path) const;
    bool isDataFolder(const std::string& path) const;
    FolderLock::Result lockDataFolder();
    // Once per path: the stale new files of its replacements removed.
    void sweepOnce(const std::string& path);

    SystemCalls& sys_;

    std::map<int, OpenFile> files_;
    std::map<int, Flushing> flushing_;  // by ticket
    int nextTicket_ = 1;
    JobThread commits_;  // declared last: its thread ends first
    int nextNumber_ = 1;
    int lastNumber_ = 0;  // the file last found, and where it is in files_
    OpenFile* last_ = nullptr;
    FolderLock lock_;         // on the data subfolder itself, wherever links lead
    std::string dataFolder_;  // the claimed data folder's data subfolder, with its separator
    std::set<std::string> swept_;
};

// Whether a file name is that of a replacement's new file, or of one this program wrote before
// it made them under unique names: what a program killed midway may leave behind.
bool isReplacementName(const std::string& name);
// Whether a file name is that of the new file of a replacement of the file named: the hidden
// ".<file>.<six letters>.new".
bool isReplacementOf(const std::string& name, const std::string& file);

// The error number for an errno of an operation on path.
int errorNumberFor(int err, const std::string& path);
