#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct zip;

// A zip archive opened for reading with libzip, its directory checked whole on opening. Every
// fault is a content error that names the archive and the member.
class ZipArchive {
public:
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const std::string& member) const;
    // The member's bytes, refused before anything is read when the directory states more than
    // `limit` bytes, and refused when it holds other bytes than it states.
    std::string read(const std::string& member, std::uint64_t limit) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    struct Close {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Close> archive_;
};

// "2.0 GB", "300 MB", "12 kB": a size as a message gives it.
std::string sizeText(std::uint64_t bytes);
