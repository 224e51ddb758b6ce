#pragma once
// The fault sweep: a procedure that touches the data folder runs once to count its disk
// operations, then again with the 1st, 2nd, ... Nth operation failing, once or for as long as
// the disk stays out, with each error number, every box answered OK or Cancel. After each case
// the boxes, the program end and the files are checked against what the procedure may do.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ContentErrors.h"
#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "tests/support/TestName.h"
#include "tests/support/TestWorld.h"

namespace sweep {

// Every entry under a folder: relative path -> bytes ("dir" for a folder, "link:target" for a link).
using Snapshot = std::map<std::string, std::string>;

inline void walk(const std::string& root, const std::string& rel, Snapshot& out) {
    DIR* dir = ::opendir((root + rel).c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        std::string relPath = rel + "/" + name;
        std::string full = root + relPath;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            ssize_t n = ::readlink(full.c_str(), target, sizeof target);
            out[relPath] = "link:" + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            out[relPath] = "dir";
            walk(root, relPath, out);
        } else {
            out[relPath] = readFile(full);
        }
    }
}

inline Snapshot snapshot(const std::string& root) {
    Snapshot s;
    walk(root, "", s);
    return s;
}

inline std::vector<std::string> splitLines(const std::string& bytes, bool* whole = nullptr) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    bool ok = true;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ok = false;  // a last line without its line end: torn
            lines.push_back(bytes.substr(at));
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    if (whole) *whole = ok;
    return lines;
}

// Whether `part` consists of whole lines that appear, in order, among the lines of `all`.
inline bool wholeLineSubsequence(const std::string& part, const std::string& all) {
    bool whole = true;
    auto lines = splitLines(part, &whole);
    if (!whole) return false;
    auto pool = splitLines(all);
    std::size_t j = 0;
    for (const auto& line : lines) {
        while (j < pool.size() && pool[j] != line) ++j;
        if (j == pool.size()) return false;
        ++j;
    }
    return true;
}

// How a file of the data folder is written: replaced whole, or grown by whole lines.
enum class Kind { Replaced, Appended };

// What one box of a fault must be.
struct Box {
    std::string text;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::None;
    bool ends = false;  // the program ends once it is closed
};

inline Box diskBox(int number) {
    return {"Error #" + std::to_string(number) + "-Put a floppy disk in the drive", BoxButtons::OkCancel,
            BoxIcon::Exclamation, false};
}
inline Box unexpectedBox(int number, int error) {
    return {unexpectedErrorMessage(number, ProgramError::of(error)), BoxButtons::Ok, BoxIcon::Critical, true};
}
// The reaction of a guarded procedure: disk box for 71 and 52, otherwise the unexpected box and the end.
// A reaction: the box an injected error must bring, for a data folder (some boxes name a file).
using Reaction = std::function<Box(const std::string& datafolder, int error)>;

inline Reaction guarded(int diskNumber, int unexpectedNumber) {
    return [=](const std::string&, int error) {
        return error == errnum::DiskNotReady || error == errnum::BadFileNameOrNumber
                   ? diskBox(diskNumber)
                   : unexpectedBox(unexpectedNumber, error);
    };
}

class World;
// A program state on real temporary folders: the data folder is the temp folder itself
// (so data/ lies in it), the content folder is its subfolder "content".
class World : public TempDir, public FaultyRealDisk, public DoublesOn<> {
public:
    explicit World(const DiskWrap& wrap = {}) : FaultyRealDisk(wrap), DoublesOn(disk) {
        m.s.datafolder = dir.path() + "/";
        m.s.contentfolder = dir / "content";
        m.s.unitext = ".txt";
        makeFolder(dir / "content");
    }
    // Per test: room for the procedure's own objects (drill state, windows).
    std::shared_ptr<void> extra;

    std::string data(const std::string& name) const { return dir / ("data/" + name); }
};

struct Procedure {
    std::string name;
    Reaction reaction;  // the box an injected error must bring
    // Instead, for procedures made of parts that react differently: the box for an error at
    // the failAt-th of the operations `calls` of the run without a fault.
    std::function<Box(const std::string& datafolder, int error, const std::vector<FaultyDisk::Call>& calls, int failAt)>
        reactionAt;
    // Boxes that may follow a fault when the disk stays out (a follow-up the procedure shows).
    std::vector<Box> followUps;
    // The same for follow-ups that name a file of the case's own folders.
    std::function<std::vector<Box>(const std::string& datafolder, int error)> followUpsIn;
    std::map<std::string, Kind> kinds;  // files of data/ by name; others must not change
    // Contents a skipped step may lead to besides the run without a fault (a skipped look-up
    // that makes a returning learner new); lines of them may be left out by skipped writes.
    std::map<std::string, std::vector<std::string>> alternatives;
    // The procedure's own boxes, which skipped steps may bring up as well; by default the
    // boxes of the run without a fault.
    std::function<bool(const std::string& text)> ownBox;
    bool deletesFirst = false;  // removes files before writing (the overwrite)
    bool guardedSteps = true;   // OK retries the step; otherwise the learner runs it again
    std::function<void(World&)> prepare;
    std::function<void(World&)> run;
    // What the learner does to try again after a failure of a procedure without a retry of its
    // own; run once more when empty. Given, it also runs after OK in a guarded procedure.
    std::function<void(World&)> again;
    // The answer to one of the procedure's own boxes (not a fault box); none when empty.
    std::function<void(World&, const FakeBoxes::Shown&)> answer;
    // The results in memory that OK must leave as without a fault.
    std::function<std::string(World&)> state;
};

struct Case {
    int failAt = 1;
    int number = 71;
    bool persistent = false;
    BoxAnswer answer = BoxAnswer::Ok;
};

inline std::string describe(const Case& c) {
    std::ostringstream s;
    s << "op " << c.failAt << ", error " << c.number << (c.persistent ? ", persistent" : ", once") << ", "
      << (c.answer == BoxAnswer::Ok ? "OK" : "Cancel");
    return s.str();
}

struct Figures {
    int operations = 0;
    int cases = 0;
    int faults = 0;
};

// How often OK is answered to a persistent fault before the disk comes back.
inline constexpr int kRetriesBeforeTheDiskIsBack = 2;
// More boxes than this in one case: the procedure does not come to an end.
inline constexpr int kBoxLimit = 400;

struct Outcome {
    bool ended = false;
    Snapshot before, after, clean;
    std::string state, cleanState;
    std::vector<FakeBoxes::Shown> boxes;
    int faults = 0;
    std::string failure;  // an exception other than the program end
    std::string datafolder;
    int operations = 0;                   // disk operations of the procedure itself
    std::vector<FaultyDisk::Call> calls;  // and which they were
};

// Runs the procedure once in a fresh world, with an optional fault.
inline Outcome runOnce(const Procedure& p, const std::optional<Case>& c, const DiskWrap& wrap,
                       int* operations = nullptr) {
    World w(wrap);
    p.prepare(w);
    Outcome out;
    out.datafolder = w.m.s.datafolder;
    // What the preparation did (loading windows) is not part of the procedure.
    const int base = w.disk.callCount();
    out.before = snapshot(w.dir.path());
    int okAnswers = 0;
    bool cleared = false;
    w.boxes.onShow([&](const FakeBoxes::Shown& shown) {
        if (w.boxes.shown().size() > static_cast<std::size_t>(kBoxLimit)) throw std::runtime_error("box limit");
        const std::string ask = "-Put a floppy disk in the drive";
        bool faultBox = c && shown.buttons == BoxButtons::OkCancel && shown.text.size() > ask.size() &&
                        shown.text.compare(shown.text.size() - ask.size(), ask.size(), ask) == 0;
        if (faultBox) {
            if (c->answer == BoxAnswer::Ok && c->persistent && !cleared && ++okAnswers >= kRetriesBeforeTheDiskIsBack) {
                w.disk.clearFaults();  // the disk is back
                cleared = true;
            }
            w.boxes.answer(c->answer);
            return;
        }
        if (p.answer) p.answer(w, shown);
    });
    if (c) {
        FaultyDisk::Fault f;
        f.number = c->number;
        if (c->persistent) {
            f.fromCall = base + c->failAt;
            f.times = -1;
        } else {
            f.atCall = base + c->failAt;
        }
        w.disk.fail(f);
    }
    try {
        p.run(w);
    } catch (const ProgramEnded&) {
        out.ended = true;
    } catch (const std::exception& e) {
        out.failure = e.what();
    }
    out.faults = w.disk.faultsThrown();
    out.operations = w.disk.callCount() - base;
    out.calls.assign(w.disk.calls().begin() + base, w.disk.calls().end());
    w.disk.clearFaults();
    // Unguarded procedures have no retry of their own: the learner does it again.
    if (c && !out.ended && out.failure.empty() && (!p.guardedSteps || p.again) && c->answer == BoxAnswer::Ok) {
        try {
            (p.again ? p.again : p.run)(w);
        } catch (const std::exception& e) {
            out.failure = std::string("running again: ") + e.what();
        }
    }
    if (operations) *operations = out.operations;
    out.after = snapshot(w.dir.path());
    out.state = p.state ? p.state(w) : std::string();
    out.boxes = w.boxes.shown();
    return out;
}

// What is wrong with one case's outcome, empty when nothing is.
inline std::string check(const Procedure& p, const Case& c, const Outcome& clean, const Outcome& o) {
    std::ostringstream bad;
    if (!o.failure.empty()) bad << "stopped by " << o.failure << "; ";
    auto react = [&](int number) {
        if (!p.reactionAt) return p.reaction(o.datafolder, number);
        return p.reactionAt(o.datafolder, number, clean.calls, c.failAt);
    };
    const Box expected = react(c.number);

    // Boxes: the procedure's own, the one the fault brings, the disk box again for a file
    // left closed, or a declared follow-up.
    std::vector<std::string> own;
    for (const auto& b : clean.boxes) own.push_back(b.text);
    auto isOwn = [&](const std::string& t) {
        return std::find(own.begin(), own.end(), t) != own.end() || (p.ownBox && p.ownBox(t));
    };
    int faultBoxes = 0;
    const FakeBoxes::Shown* last = o.boxes.empty() ? nullptr : &o.boxes.back();
    bool endAllowed = false;
    for (const auto& b : o.boxes) {
        auto matches = [&](const Box& e) { return b.text == e.text && b.buttons == e.buttons && b.icon == e.icon; };
        if (matches(expected)) {
            ++faultBoxes;
            if (b.title != kProgramTitle) bad << "fault box titled \"" << b.title << "\"; ";
            if (&b == last && expected.ends) endAllowed = true;
            continue;
        }
        if (matches(react(errnum::BadFileNameOrNumber))) continue;  // a file left closed
        bool followUp = false;
        std::vector<Box> followUps = p.followUps;
        if (p.followUpsIn)
            for (const Box& f : p.followUpsIn(o.datafolder, c.number)) followUps.push_back(f);
        for (const auto& f : followUps)
            if (matches(f)) {
                followUp = true;
                if (&b == last && f.ends) endAllowed = true;
            }
        if (followUp || isOwn(b.text)) continue;
        bad << "unexpected box \"" << b.text << "\"; ";
    }
    if (o.faults > 0 && faultBoxes == 0) bad << "no box for the fault (wanted \"" << expected.text << "\"); ";
    if (o.ended && !endAllowed) bad << "the program ended where it must not; ";
    if (!o.ended && expected.ends && faultBoxes > 0) bad << "the program went on after \"" << expected.text << "\"; ";

    // Nothing outside data/ changes.
    for (const auto& [path, bytes] : o.after)
        if (path.rfind("/data", 0) != 0 && (!o.before.count(path) || o.before.at(path) != bytes))
            bad << "written outside data: " << path << "; ";
    for (const auto& [path, bytes] : o.before)
        if (path.rfind("/data", 0) != 0 && !o.after.count(path)) bad << "removed outside data: " << path << "; ";

    // OK with the fault gone: exactly as without the fault.
    const bool cleanRun = c.answer == BoxAnswer::Ok && !o.ended;
    auto dropTemp = [](const Snapshot& s) {
        Snapshot t;
        for (const auto& [k, v] : s)
            if (!(k.size() > 4 && k.compare(k.size() - 4, 4, ".new") == 0)) t[k] = v;
        return t;
    };
    Snapshot after = dropTemp(o.after);
    if (cleanRun) {
        if (after != dropTemp(clean.after)) bad << "files differ from a run without the fault; ";
        if (o.state != clean.state) bad << "state \"" << o.state << "\" differs from \"" << clean.state << "\"; ";
        return bad.str();
    }

    // Cancel, or the end: every file holds what whole steps wrote, nothing torn.
    const bool mayHaveSkipped = c.answer == BoxAnswer::Cancel && expected.buttons == BoxButtons::OkCancel;
    std::set<std::string> paths;
    for (const auto& [k, v] : after) paths.insert(k);
    for (const auto& [k, v] : o.before) paths.insert(k);
    for (const auto& path : paths) {
        if (path.rfind("/data/", 0) != 0) continue;
        std::string name = path.substr(6);
        auto had = o.before.find(path);
        auto now = after.find(path);
        auto want = clean.after.find(path);
        auto kind = p.kinds.find(name);
        if (kind == p.kinds.end()) {
            bool same = (had == o.before.end()) == (now == after.end()) &&
                        (had == o.before.end() || had->second == now->second);
            bool gone = p.deletesFirst && now == after.end() && want == clean.after.end();
            if (!same && !gone) bad << name << " changed; ";
            continue;
        }
        if (now == after.end()) {
            bool wasAbsent = had == o.before.end();
            if (!wasAbsent && !p.deletesFirst) bad << name << " is gone; ";
            continue;
        }
        const std::string& bytes = now->second;
        const std::string old = had == o.before.end() ? std::string() : had->second;
        const std::string fresh = want == clean.after.end() ? std::string() : want->second;
        if (had != o.before.end() && bytes == old) continue;
        if (want != clean.after.end() && bytes == fresh) continue;
        if (kind->second == Kind::Replaced) {
            // A write skipped by Cancel leaves its line out; the end leaves old or new whole.
            if (mayHaveSkipped && wholeLineSubsequence(bytes, fresh)) continue;
            bool alternative = false;
            if (auto alt = p.alternatives.find(name); alt != p.alternatives.end())
                for (const auto& other : alt->second)
                    alternative =
                        alternative || bytes == other || (mayHaveSkipped && wholeLineSubsequence(bytes, other));
            if (alternative) continue;
            bad << name << " torn: \"" << bytes << "\"; ";
        } else {
            // Old lines kept, new ones whole, in order (a skipped write leaves one out).
            std::string base = p.deletesFirst ? std::string() : old;
            bool keepsOld = bytes.compare(0, base.size(), base) == 0;
            std::string added = keepsOld ? bytes.substr(base.size()) : bytes;
            std::string freshAdded = fresh.compare(0, base.size(), base) == 0 ? fresh.substr(base.size()) : fresh;
            if (!keepsOld || !wholeLineSubsequence(added, freshAdded)) bad << name << " torn: \"" << bytes << "\"; ";
        }
    }
    return bad.str();
}

inline const std::vector<int>& numbers() {
    static const std::vector<int> n{71, 52, 61, 70, 57};
    return n;
}

// The whole sweep of one procedure. Returns the failures, one line each.
inline std::vector<std::string> sweepAll(const Procedure& p, Figures& figures, const DiskWrap& wrap = {}) {
    std::vector<std::string> failures;
    const Figures start = figures;
    int operations = 0;
    Outcome clean = runOnce(p, std::nullopt, wrap, &operations);
    if (clean.ended || !clean.failure.empty()) {
        failures.push_back("the run without a fault does not finish: " + clean.failure);
        return failures;
    }
    figures.operations += operations;
    for (int at = 1; at <= operations; ++at)
        for (int number : numbers())
            for (bool persistent : {false, true})
                for (BoxAnswer answer : {BoxAnswer::Ok, BoxAnswer::Cancel}) {
                    // A procedure without a disk box has only OK to answer.
                    if (answer == BoxAnswer::Cancel && !p.guardedSteps) continue;
                    Case c{at, number, persistent, answer};
                    Outcome o = runOnce(p, c, wrap);
                    ++figures.cases;
                    figures.faults += o.faults;
                    std::string wrong = check(p, c, clean, o);
                    if (!wrong.empty()) failures.push_back(p.name + ", " + describe(c) + ": " + wrong);
                }
    std::cout << "[sweep] " << p.name << ": " << operations << " operations, " << figures.cases - start.cases
              << " cases, " << figures.faults - start.faults << " faults injected, " << failures.size() << " failing\n";
    return failures;
}

// A writer that empties the file at open and writes in place: what the user file must not be.
class TruncatingWriter : public Disk {
public:
    explicit TruncatingWriter(Disk& real) : real_(real) {}
    void attributes(const std::string& p) override { real_.attributes(p); }
    bool entryExists(const std::string& p) override { return real_.entryExists(p); }
    bool fileExists(const std::string& p) override { return real_.fileExists(p); }
    void createFolder(const std::string& p) override { real_.createFolder(p); }
    void deleteFile(const std::string& p) override { real_.deleteFile(p); }
    void deleteAllFiles(const std::string& f) override { real_.deleteAllFiles(f); }
    std::vector<std::string> listFiles(const std::string& f, const std::string& s) override {
        return real_.listFiles(f, s);
    }
    int open(const std::string& path, OpenMode mode) override {
        if (mode != OpenMode::Output) return real_.open(path, mode);
        if (real_.entryExists(path)) real_.deleteFile(path);
        return real_.open(path, OpenMode::Append);  // empty now, written line by line in place
    }
    std::string readLine(int f) override { return real_.readLine(f); }
    double readNumber(int f) override { return real_.readNumber(f); }
    void writeLine(int f, const std::string& t) override { real_.writeLine(f, t); }
    bool atEnd(int f) override { return real_.atEnd(f); }
    void close(int f) override { real_.close(f); }
    void closeAll() override { real_.closeAll(); }
    bool claimDataFolder(const std::string& d) override { return real_.claimDataFolder(d); }

private:
    Disk& real_;
};

inline DiskWrap truncatingWriter() {
    return [](Disk& real) { return std::make_unique<TruncatingWriter>(real); };
}

}  // namespace sweep
