#pragma once
// Power cuts: a layer under the real disk records every change the program makes to the file
// system (files made, written, synced, renamed, removed; folders made and synced), and a model
// rebuilds, for each point of the run, every folder a disk could hold after the power went
// there. What was synced is sure; what was not may or may not have reached the disk: a file's
// writes in their order, a folder's changes in their order, any combination across files and
// folders (the way crash-consistency checkers enumerate states on a journalled file system).
// A single write is taken to reach the disk whole or not at all.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SystemCalls.h"
#include "tests/logic/FaultSweep.h"

namespace powercut {

struct Op {
    enum class Kind { Create, Mkdir, Write, Truncate, Sync, Rename, Unlink, Mark };
    Kind kind;
    std::string path;   // the file or folder; Rename: from
    std::string to;     // Rename
    off_t offset = 0;   // Write; Truncate: the size
    std::string bytes;  // Write; Mark: what the learner has just been shown
};

// Passes every call on and records what changed the file system, in the order it happened.
class RecordingCalls : public SystemCalls {
public:
    explicit RecordingCalls(SystemCalls& next = systemCalls()) : next_(next) {}

    // The program has just shown the learner something that must survive: a mark in the record.
    void mark(const std::string& what) {
        std::lock_guard<std::mutex> hold(lock_);
        ops_.push_back({Op::Kind::Mark, {}, {}, 0, what});
    }
    std::vector<Op> ops() const {
        std::lock_guard<std::mutex> hold(lock_);
        return ops_;
    }

    int open(const char* path, int flags, mode_t mode) override {
        std::lock_guard<std::mutex> hold(lock_);
        struct stat st {};
        const bool existed = ::lstat(path, &st) == 0;
        int fd = next_.open(path, flags, mode);
        if (fd < 0) return fd;
        fds_[fd] = {path, (flags & O_APPEND) != 0};
        if ((flags & O_CREAT) && !existed) ops_.push_back({Op::Kind::Create, path, {}, 0, {}});
        if ((flags & O_TRUNC) && existed) ops_.push_back({Op::Kind::Truncate, path, {}, 0, {}});
        return fd;
    }
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        std::lock_guard<std::mutex> hold(lock_);
        const auto& [path, append] = fds_[fd];
        off_t at = 0;
        struct stat st {};
        if (append) at = ::fstat(fd, &st) == 0 ? st.st_size : 0;
        else at = ::lseek(fd, 0, SEEK_CUR);
        ssize_t n = next_.write(fd, bytes, size);
        if (n > 0)
            ops_.push_back({Op::Kind::Write,
                            path,
                            {},
                            at,
                            std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(n))});
        return n;
    }
    int ftruncate(int fd, off_t size) override {
        std::lock_guard<std::mutex> hold(lock_);
        int rc = next_.ftruncate(fd, size);
        if (rc == 0) ops_.push_back({Op::Kind::Truncate, fds_[fd].first, {}, size, {}});
        return rc;
    }
    int fsync(int fd) override { return synced(fd, next_.fsync(fd)); }
    int fdatasync(int fd) override { return synced(fd, next_.fdatasync(fd)); }
    int close(int fd) override {
        std::lock_guard<std::mutex> hold(lock_);
        fds_.erase(fd);
        return next_.close(fd);
    }
    int rename(const char* from, const char* to) override {
        std::lock_guard<std::mutex> hold(lock_);
        int rc = next_.rename(from, to);
        if (rc == 0) ops_.push_back({Op::Kind::Rename, from, to, 0, {}});
        return rc;
    }
    int unlink(const char* path) override {
        std::lock_guard<std::mutex> hold(lock_);
        int rc = next_.unlink(path);
        if (rc == 0) ops_.push_back({Op::Kind::Unlink, path, {}, 0, {}});
        return rc;
    }
    int mkdir(const char* path, mode_t mode) override {
        std::lock_guard<std::mutex> hold(lock_);
        int rc = next_.mkdir(path, mode);
        if (rc == 0) ops_.push_back({Op::Kind::Mkdir, path, {}, 0, {}});
        return rc;
    }

private:
    int synced(int fd, int rc) {
        std::lock_guard<std::mutex> hold(lock_);
        if (rc == 0) ops_.push_back({Op::Kind::Sync, fds_[fd].first, {}, 0, {}});
        return rc;
    }
    SystemCalls& next_;
    mutable std::mutex lock_;
    std::vector<Op> ops_;
    std::map<int, std::pair<std::string, bool>> fds_;  // path, opened to append
};

// A folder tree as a disk holds it, with what is on the disk for sure and what is pending.
class Model {
public:
    // The folder under root as it is now, all of it on the disk.
    explicit Model(const std::string& root) : root_(root) {
        folders_[root_];
        load(root_);
    }

    void apply(const Op& op) {
        if (op.kind == Op::Kind::Mark || !under(op.path)) return;
        switch (op.kind) {
            case Op::Kind::Create:
            case Op::Kind::Mkdir: {
                int id = static_cast<int>(inodes_.size());
                Inode made;
                made.folder = op.kind == Op::Kind::Mkdir;
                inodes_.push_back(made);
                if (op.kind == Op::Kind::Mkdir) folders_[op.path];
                Folder& f = folders_[parent(op.path)];
                f.current[name(op.path)] = id;
                f.pending.push_back({EntryOp::Link, name(op.path), {}, id});
                break;
            }
            case Op::Kind::Write:
            case Op::Kind::Truncate: {
                int id = inodeAt(op.path);
                if (id < 0) return;
                DataOp d{op.kind == Op::Kind::Truncate, op.offset, op.bytes};
                applyData(inodes_[static_cast<std::size_t>(id)].current, d);
                inodes_[static_cast<std::size_t>(id)].pending.push_back(d);
                break;
            }
            case Op::Kind::Sync: {
                if (auto f = folders_.find(op.path); f != folders_.end()) {
                    f->second.durable = f->second.current;
                    f->second.pending.clear();
                    break;
                }
                int id = inodeAt(op.path);
                if (id < 0) return;
                Inode& i = inodes_[static_cast<std::size_t>(id)];
                i.durable = i.current;
                i.pending.clear();
                break;
            }
            case Op::Kind::Rename: {
                Folder& f = folders_[parent(op.path)];
                auto it = f.current.find(name(op.path));
                if (it == f.current.end() || parent(op.to) != parent(op.path)) return;
                f.current[name(op.to)] = it->second;
                f.current.erase(name(op.path));
                f.pending.push_back({EntryOp::Rename, name(op.path), name(op.to), 0});
                break;
            }
            case Op::Kind::Unlink: {
                Folder& f = folders_[parent(op.path)];
                f.current.erase(name(op.path));
                f.pending.push_back({EntryOp::Unlink, name(op.path), {}, 0});
                break;
            }
            case Op::Kind::Mark:
                break;
        }
    }

    // The bytes at a path now (as the program sees it), or nothing.
    std::optional<std::string> current(const std::string& path) const {
        int id = inodeAt(path);
        if (id < 0) return std::nullopt;
        return inodes_[static_cast<std::size_t>(id)].current;
    }

    // Every tree the disk could hold if the power went now: relative path -> bytes ("dir" for
    // a folder). More combinations than the limit: an empty answer.
    std::set<sweep::Snapshot> crashStates(std::size_t limit = 200000) const {
        std::vector<const std::string*> folders;
        std::vector<int> files;
        std::size_t combinations = 1;
        for (const auto& [path, f] : folders_)
            if (!f.pending.empty()) {
                folders.push_back(&path);
                combinations *= f.pending.size() + 1;
            }
        for (std::size_t i = 0; i < inodes_.size(); ++i)
            if (!inodes_[i].pending.empty()) {
                files.push_back(static_cast<int>(i));
                combinations *= inodes_[i].pending.size() + 1;
            }
        std::set<sweep::Snapshot> states;
        if (combinations > limit) return states;
        std::vector<std::size_t> choice(folders.size() + files.size(), 0);
        for (;;) {
            std::map<std::string, std::map<std::string, int>> entries;
            for (const auto& [path, f] : folders_) entries[path] = f.durable;
            std::vector<std::string> contents;
            for (const Inode& i : inodes_) contents.push_back(i.durable);
            for (std::size_t k = 0; k < folders.size(); ++k) {
                const Folder& f = folders_.at(*folders[k]);
                auto& e = entries[*folders[k]];
                for (std::size_t j = 0; j < choice[k]; ++j) applyEntry(e, f.pending[j]);
            }
            for (std::size_t k = 0; k < files.size(); ++k) {
                const Inode& i = inodes_[static_cast<std::size_t>(files[k])];
                for (std::size_t j = 0; j < choice[folders.size() + k]; ++j)
                    applyData(contents[static_cast<std::size_t>(files[k])], i.pending[j]);
            }
            sweep::Snapshot s;
            collect(root_, "", entries, contents, s);
            states.insert(std::move(s));
            // The next combination, as an odometer counts.
            std::size_t at = 0;
            while (at < choice.size()) {
                std::size_t size = at < folders.size()
                                       ? folders_.at(*folders[at]).pending.size()
                                       : inodes_[static_cast<std::size_t>(files[at - folders.size()])].pending.size();
                if (++choice[at] <= size) break;
                choice[at] = 0;
                ++at;
            }
            if (at == choice.size()) break;
        }
        return states;
    }

private:
    struct DataOp {
        bool truncate;
        off_t offset;
        std::string bytes;
    };
    struct Inode {
        bool folder = false;
        std::string durable, current;
        std::vector<DataOp> pending;
    };
    struct EntryOp {
        enum { Link, Rename, Unlink } kind;
        std::string name, to;
        int inode;
    };
    struct Folder {
        std::map<std::string, int> durable, current;
        std::vector<EntryOp> pending;
    };

    static std::string parent(const std::string& path) { return path.substr(0, path.find_last_of('/')); }
    static std::string name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
    bool under(const std::string& path) const { return path == root_ || path.rfind(root_ + "/", 0) == 0; }

    int inodeAt(const std::string& path) const {
        auto f = folders_.find(parent(path));
        if (f == folders_.end()) return -1;
        auto it = f->second.current.find(name(path));
        return it == f->second.current.end() ? -1 : it->second;
    }

    static void applyData(std::string& content, const DataOp& d) {
        const auto at = static_cast<std::size_t>(d.offset);
        if (d.truncate) {
            content.resize(at);
            return;
        }
        if (content.size() < at + d.bytes.size()) content.resize(at + d.bytes.size());
        content.replace(at, d.bytes.size(), d.bytes);
    }
    static void applyEntry(std::map<std::string, int>& e, const EntryOp& op) {
        switch (op.kind) {
            case EntryOp::Link:
                e[op.name] = op.inode;
                break;
            case EntryOp::Rename:
                if (auto it = e.find(op.name); it != e.end()) {
                    int id = it->second;
                    e.erase(it);
                    e[op.to] = id;
                }
                break;
            case EntryOp::Unlink:
                e.erase(op.name);
                break;
        }
    }

    void load(const std::string& folder) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return;
        std::vector<std::string> names;
        while (dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.emplace_back(e->d_name);
        ::closedir(dir);
        for (const auto& n : names) {
            const std::string path = folder + "/" + n;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) continue;
            int id = static_cast<int>(inodes_.size());
            Inode i;
            i.folder = S_ISDIR(st.st_mode);
            if (!i.folder) i.durable = i.current = readFile(path);
            inodes_.push_back(i);
            folders_[folder].durable[n] = folders_[folder].current[n] = id;
            if (i.folder) {
                folders_[path];
                load(path);
            }
        }
    }

    void collect(const std::string& folder, const std::string& rel,
                 const std::map<std::string, std::map<std::string, int>>& entries,
                 const std::vector<std::string>& contents, sweep::Snapshot& out) const {
        auto it = entries.find(folder);
        if (it == entries.end()) return;
        for (const auto& [n, id] : it->second) {
            const std::string relPath = rel + "/" + n;
            if (inodes_[static_cast<std::size_t>(id)].folder) {
                out[relPath] = "dir";
                collect(folder + "/" + n, relPath, entries, contents, out);
            } else {
                out[relPath] = contents[static_cast<std::size_t>(id)];
            }
        }
    }

    std::string root_;
    std::vector<Inode> inodes_;
    std::map<std::string, Folder> folders_;  // by path: the entries of every folder
};

// What a run must leave after a power cut at any point, file by file (paths relative to the
// root, as "/data/user.txt").
struct Files {
    std::vector<std::string> replaced;  // whole: one of the versions the program made, never a part
    std::vector<std::string> appended;  // the old lines, then whole new lines in their order
};

// Marks: "keep PATH": what the program has written to the file so far was reported done to the
// learner (the drill window shown, the summary shown), so it must survive.
inline std::string keep(const std::string& rel) { return "keep " + rel; }

struct Figures {
    int points = 0;  // points of the run a power cut was put at
    int states = 0;  // trees the disk could hold, counted at every point
    std::set<sweep::Snapshot> distinct;
};

inline bool endsAtALine(const std::string& bytes) {
    return bytes.empty() || (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
}

// Every point of the recorded run, every tree a power cut there may leave: what is wrong with
// them, one line each. The model holds the tree as it was before the run; the distinct trees go
// to figures, for a next start on each.
inline std::vector<std::string> checkRun(Model model, const std::string& root, const std::vector<Op>& ops,
                                         const Files& files, Figures& figures) {
    std::vector<std::string> failures;
    std::map<std::string, std::vector<std::optional<std::string>>> versions;  // replaced files
    std::map<std::string, std::size_t> firstAllowed;                          // of those, since a keep
    std::map<std::string, std::string> kept;                                  // appended files
    for (const auto& rel : files.replaced) versions[rel].push_back(model.current(root + rel));
    for (const auto& rel : files.appended) kept[rel] = model.current(root + rel).value_or("");
    for (std::size_t k = 0; k <= ops.size(); ++k) {
        if (k > 0) {
            const Op& op = ops[k - 1];
            if (op.kind == Op::Kind::Rename)
                for (const auto& rel : files.replaced)
                    if (op.to == root + rel) versions[rel].push_back(model.current(op.path));
            if (op.kind == Op::Kind::Mark && op.bytes.rfind("keep ", 0) == 0) {
                const std::string rel = op.bytes.substr(5);
                if (versions.count(rel)) firstAllowed[rel] = versions[rel].size() - 1;
                else kept[rel] = model.current(root + rel).value_or("");
            }
            model.apply(op);
        }
        auto states = model.crashStates();
        if (states.empty()) {
            failures.push_back("point " + std::to_string(k) + ": too many trees to look at");
            continue;
        }
        ++figures.points;
        figures.states += static_cast<int>(states.size());
        for (const sweep::Snapshot& s : states) {
            figures.distinct.insert(s);
            std::string bad;
            for (const auto& rel : files.replaced) {
                auto it = s.find(rel);
                std::optional<std::string> now;
                if (it != s.end()) now = it->second;
                const auto& all = versions[rel];
                bool allowed = false;
                for (std::size_t v = firstAllowed[rel]; v < all.size(); ++v) allowed = allowed || all[v] == now;
                if (!allowed)
                    bad += rel + (now ? " is \"" + *now + "\"" : std::string(" is gone")) +
                           ", not a version made since the last one shown; ";
            }
            for (const auto& rel : files.appended) {
                auto it = s.find(rel);
                const std::string now = it == s.end() ? std::string() : it->second;
                const std::string whole = model.current(root + rel).value_or("");
                if (now.compare(0, kept[rel].size(), kept[rel]) != 0)
                    bad += rel + " lost lines the learner was shown written: \"" + now + "\"; ";
                else if (!endsAtALine(now) || whole.compare(0, now.size(), now) != 0)
                    bad += rel + " is torn: \"" + now + "\"; ";
            }
            if (!bad.empty()) failures.push_back("power cut at point " + std::to_string(k) + ": " + bad);
        }
    }
    return failures;
}

// Writes a tree into an empty folder, as the next start finds it.
inline void materialize(const sweep::Snapshot& s, const std::string& root) {
    for (const auto& [rel, bytes] : s) {
        if (bytes == "dir") makeFolder(root + rel);
        else writeFile(root + rel, bytes);
    }
}

}  // namespace powercut
