#include "import/ZipArchive.h"

#include <zip.h>

#include <cstdio>

#include "platform/ProgramError.h"

namespace {

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

void ZipArchive::Close::operator()(zip* archive) const { zip_discard(archive); }

ZipArchive::ZipArchive(const std::string& path) : path_(path) {
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        if (code == ZIP_ER_NOENT) throw ProgramError::content(path, 0, "The file does not exist.");
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw ProgramError::content(path, 0, "zip archive: the file cannot be read (" + zipErrorText(code) + ").");
        throw ProgramError::content(
            path, 0, "zip archive: it is cut short or damaged, or no zip archive (" + zipErrorText(code) + ").");
    }
    archive_.reset(archive);
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::has(const std::string& member) const {
    return zip_name_locate(archive_.get(), member.c_str(), 0) >= 0;
}

std::string ZipArchive::read(const std::string& member, std::uint64_t limit) const {
    auto fail = [&](const std::string& what) { return ProgramError::content(path_, 0, member + ": " + what); };
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_.get(), member.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw fail("the zip directory gives no size for it.");
    if (stat.size > limit)
        throw fail("it is " + sizeText(stat.size) + " unpacked, more than the " + sizeText(limit) +
                   " the import reads.");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive_.get(), member.c_str(), 0), zip_fclose);
    if (!file) throw fail("it cannot be unpacked (" + std::string(zip_strerror(archive_.get())) + ").");
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) throw fail("it cannot be unpacked (" + std::string(zip_file_strerror(file.get())) + ").");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Reading on to the end makes libzip check the member's checksum, and a member that holds
    // more than it states is no member to trust.
    char more = 0;
    const zip_int64_t extra = zip_fread(file.get(), &more, 1);
    if (extra < 0) throw fail("it cannot be unpacked (" + std::string(zip_file_strerror(file.get())) + ").");
    if (got != bytes.size() || extra > 0) throw fail("it holds other bytes than the zip directory states.");
    return bytes;
}

std::string sizeText(std::uint64_t bytes) {
    char text[32];
    if (bytes >= 1000ull * 1000 * 1000) {
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    } else if (bytes >= 1000ull * 1000) {
        std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>(bytes / 1000000));
    } else if (bytes >= 1000) {
        std::snprintf(text, sizeof text, "%llu kB", static_cast<unsigned long long>(bytes / 1000));
    } else {
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    }
    return text;
}
