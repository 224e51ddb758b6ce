#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Disk.h"

// A disk that reads some files from memory: the files a content draft would write, laid over
// the folder as it is, so that the content check reads the draft as the drill program would
// read it once saved. Other files are read from the disk below; nothing is ever written.
class OverlayDisk : public Disk {
public:
    explicit OverlayDisk(Disk& below) : below_(below) {}

    void put(const std::string& path, std::vector<std::string> lines);
    void hide(const std::string& path);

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
    // The files put here hold lines, not line ends.
    LineEndsRead lineEndsRead(int file) override {
        return ownNumber(file) ? LineEndsRead{} : below_.lineEndsRead(file);
    }
    bool atEnd(int file) override;
    void close(int file) override;
    void closeAll() override;

private:
    struct Reading {
        const std::vector<std::string>* lines;
        std::size_t next = 0;
    };
    bool isFolderOfPut(const std::string& path) const;
    static bool ownNumber(int file) { return file >= kFirstOwn; }
    static constexpr int kFirstOwn = 1 << 24;

    Disk& below_;
    std::map<std::string, std::vector<std::string>> files_;
    std::set<std::string> hidden_;
    std::map<int, Reading> open_;
    int nextNumber_ = kFirstOwn;
};
