#include "tools/content/OverlayDisk.h"

#include <algorithm>

#include "platform/ProgramError.h"

namespace {

[[noreturn]] void refuseWriting() { throw ProgramError::of(errnum::PermissionDenied); }

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string withoutSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

void OverlayDisk::put(const std::string& path, std::vector<std::string> lines) {
    hidden_.erase(path);
    files_[path] = std::move(lines);
}

void OverlayDisk::hide(const std::string& path) {
    files_.erase(path);
    hidden_.insert(path);
}

bool OverlayDisk::isFolderOfPut(const std::string& path) const {
    const std::string prefix = withoutSeparator(path) + "/";
    const auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

void OverlayDisk::attributes(const std::string& path) {
    if (files_.count(path) || isFolderOfPut(path)) return;
    if (hidden_.count(path)) throw ProgramError::of(errnum::FileNotFound);
    below_.attributes(path);
}

bool OverlayDisk::entryExists(const std::string& path) {
    if (files_.count(path) || isFolderOfPut(path)) return true;
    if (hidden_.count(path)) return false;
    return below_.entryExists(path);
}

bool OverlayDisk::fileExists(const std::string& path) {
    if (files_.count(path)) return true;
    if (hidden_.count(path)) return false;
    return below_.fileExists(path);
}

void OverlayDisk::createFolder(const std::string&) { refuseWriting(); }
void OverlayDisk::deleteFile(const std::string&) { refuseWriting(); }
void OverlayDisk::deleteAllFiles(const std::string&) { refuseWriting(); }

std::vector<std::string> OverlayDisk::listFiles(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    try {
        names = below_.listFiles(folder, suffix);
    } catch (const ProgramError&) {
        if (!isFolderOfPut(folder)) throw;
    }
    const std::string base = withoutSeparator(folder);
    std::erase_if(names, [&](const std::string& name) { return hidden_.count(base + "/" + name) > 0; });
    for (const auto& [path, lines] : files_) {
        if (folderOf(path) != base) continue;
        const std::string name = path.substr(base.size() + 1);
        const bool suffixed =
            name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (suffixed && name[0] != '.' && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int OverlayDisk::open(const std::string& path, OpenMode mode) {
    if (mode != OpenMode::Input) refuseWriting();
    if (const auto it = files_.find(path); it != files_.end()) {
        const int number = nextNumber_++;
        open_[number] = Reading{&it->second, 0};
        return number;
    }
    if (hidden_.count(path)) throw ProgramError::of(errnum::FileNotFound);
    return below_.open(path, mode);
}

std::string OverlayDisk::readLine(int file) {
    if (!ownNumber(file)) return below_.readLine(file);
    const auto it = open_.find(file);
    if (it == open_.end()) throw ProgramError::of(errnum::BadFileNameOrNumber);
    Reading& r = it->second;
    if (r.next >= r.lines->size()) throw ProgramError::of(errnum::InputPastEnd);
    return (*r.lines)[r.next++];
}

double OverlayDisk::readNumber(int file) {
    if (!ownNumber(file)) return below_.readNumber(file);
    // Content files hold no numbers the readers take one by one.
    throw ProgramError::of(errnum::TypeMismatch);
}

void OverlayDisk::writeLine(int, const std::string&) { refuseWriting(); }

bool OverlayDisk::atEnd(int file) {
    if (!ownNumber(file)) return below_.atEnd(file);
    const auto it = open_.find(file);
    if (it == open_.end()) throw ProgramError::of(errnum::BadFileNameOrNumber);
    return it->second.next >= it->second.lines->size();
}

void OverlayDisk::close(int file) {
    if (!ownNumber(file)) {
        below_.close(file);
        return;
    }
    open_.erase(file);
}

void OverlayDisk::closeAll() {
    open_.clear();
    below_.closeAll();
}
