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
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ContentErrors.h"
#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/FaultySystemCalls.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "tests/support/TestName.h"
#include "tests/support/TestWorld.h"

namespace sweep {

// Every entry under a folder: relative path -> bytes ("dir" for a folder, "link:target" for a
// link, "fifo" or "socket" for those, never opened); with times, each entry's modification time too.
using Snapshot = std::map<std::string, std::string>;

inline void walk(const std::string& root, const std::string& rel, Snapshot& out, bool times) {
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
        std::string entry;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            ssize_t n = ::readlink(full.c_str(), target, sizeof target);
            entry = "link:" + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            entry = "dir";
        } else if (S_ISFIFO(st.st_mode)) {
            entry = "fifo";
        } else if (S_ISSOCK(st.st_mode)) {
            entry = "socket";
        } else {
            entry = readFile(full);
        }
        if (times) entry += " @" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        out[relPath] = entry;
        if (S_ISDIR(st.st_mode)) walk(root, relPath, out, times);
    }
}

inline Snapshot snapshot(const std::string& root, bool times = false) {
    Snapshot s;
    walk(root, "", s, times);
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

// How a file of the data folder is written: replaced whole, grown by whole lines, or deleted.
enum class Kind { Replaced, Appended, Deleted };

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

// A program state on real temporary folders: the data folder is the temp folder itself
// (so data/ lies in it), the content folder is its subfolder "content". A second folder
// outside it holds a marker file that nothing may touch.
// A worse disk to run a procedure on, to show that a check bites: a wrapper of the real disk,
// or a layer under it.
struct Variant {
    DiskWrap disk;    // between the faults and the real disk
    CallsWrap calls;  // between the real disk and the system calls
    DiskWrap over;    // over the faults: what the program uses
};

// The disk the program uses: the faulty one, or a variant over it.
struct OverDisk {
    OverDisk(Disk& faulty, const DiskWrap& wrap)
        : layer(wrap ? wrap(faulty) : nullptr), used(layer ? *layer : faulty) {}
    std::unique_ptr<Disk> layer;
    Disk& used;
};

class World : public TempDir, public FaultyRealDisk, public OverDisk, public DoublesOn<> {
public:
    explicit World(const Variant& variant = {})
        : FaultyRealDisk(variant.disk, variant.calls), OverDisk(disk, variant.over), DoublesOn(used) {
        m.s.datafolder = dir.path() + "/";
        m.s.contentfolder = dir / "content";
        m.s.unitext = ".txt";
        makeFolder(dir / "content");
        writeFile(marker(), "precious\r\n");
        disk.claimDataFolder(m.s.datafolder);
    }
    // Per test: room for the procedure's own objects (drill state, windows).
    std::shared_ptr<void> extra;
    TempFolder outside;

    std::string data(const std::string& name) const { return dir / ("data/" + name); }
    std::string marker() const { return outside / "marker.txt"; }
    // What an adversary leaves in data/ beside the procedure's own files, where a program that
    // follows links or waits on pipes would write outside or hang: links to the marker at the
    // name the program's replacements once used and at another unit's removal list, a named
    // pipe as a third. Only where the procedure found data/ made.
    void plantHostileEntries() {
        if (!pathExists(dir / "data")) return;
        // A planting that fails would make the sweep prove nothing; one already there is planted.
        const auto planted = [](int result) { return result == 0 || errno == EEXIST; };
        if (!planted(::symlink(marker().c_str(), data("user.txt.new").c_str())) ||
            !planted(::symlink(marker().c_str(), data("GrammarUnit 9.skp").c_str())) ||
            !planted(::mkfifo(data("GrammarUnit 8.skp").c_str(), 0644)))
            throw std::runtime_error("cannot plant the hostile entries in " + dir / "data");
    }
};

struct Procedure {
    std::string name;
    Reaction reaction;  // the box an injected error must bring
    // Instead, for procedures made of parts that react differently: the box for an error at
    // the failAt-th of the operations `calls` of the run without a fault.
    std::function<Box(const std::string& datafolder, int error, const std::vector<FaultyDisk::Call>& calls, int failAt)>
        reactionAt;
    // For a fault inside the disk: the box for an error of a system call on that path (a file,
    // or a folder being synced); by default the reaction above.
    std::function<Box(const std::string& datafolder, int error, const std::string& path)> reactionOnPath;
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

// How long a fault lasts: one call; until the learner has answered OK twice (the disk is back);
// for ever (the learner, after a few OKs, gives up and cancels).
enum class Lasting { Once, UntilTwoOks, Forever };

using SysCall = FaultySystemCalls::Call;

struct Case {
    int failAt = 1;  // the operation, or the system call of its kind
    int number = 71;
    Lasting lasting = Lasting::Once;
    BoxAnswer answer = BoxAnswer::Ok;
    std::optional<SysCall> inside;  // a system call of the real disk fails, with errnum
    int errnum = 0;
};

inline std::string describe(const Case& c) {
    std::ostringstream s;
    if (c.inside) s << callName(*c.inside) << " " << c.failAt << " (" << std::strerror(c.errnum) << ")";
    else s << "op " << c.failAt;
    s << ", error " << c.number
      << (c.lasting == Lasting::Once          ? ", once"
          : c.lasting == Lasting::UntilTwoOks ? ", persistent"
                                              : ", for ever")
      << ", " << (c.answer == BoxAnswer::Ok ? "OK" : "Cancel");
    return s.str();
}

struct Figures {
    int operations = 0;
    int cases = 0;
    int faults = 0;
};

// How often OK is answered to a persistent fault before the disk comes back.
inline constexpr int kRetriesBeforeTheDiskIsBack = 2;
// How often OK is answered to a fault for ever before the learner gives up and cancels.
inline constexpr int kRetriesBeforeGivingUp = 3;
// More boxes than this in one case: the procedure does not come to an end.
inline constexpr int kBoxLimit = 400;

struct Outcome {
    bool ended = false;
    Snapshot before, after, clean;
    Snapshot outsideBefore, outsideAfter;  // the marker's folder, with times
    std::vector<std::string> faultPaths;   // the paths of the system calls made to fail
    std::string state, cleanState;
    std::vector<FakeBoxes::Shown> boxes;
    int faults = 0;
    std::string failure;  // an exception other than the program end
    std::string datafolder;
    int operations = 0;                   // disk operations of the procedure itself
    std::vector<FaultyDisk::Call> calls;  // and which they were
};

// The system calls whose failures the disk reports (those of its clean-ups it may not), and
// the errnos they fail with: 71, 61 (a write cut short), 57, 75.
inline const std::vector<SysCall>& sweptCalls() {
    static const std::vector<SysCall> calls{SysCall::Open,      SysCall::Read,   SysCall::Write, SysCall::Fsync,
                                            SysCall::Fdatasync, SysCall::Rename, SysCall::Mkdir, SysCall::Unlink};
    return calls;
}
inline const std::vector<int>& sweptErrnos() {
    static const std::vector<int> errnos{ENOMEDIUM, ENOSPC, EIO, EROFS};
    return errnos;
}

// Runs the procedure once in a fresh world, with an optional fault. With counts, the system
// calls of each kind the procedure made.
inline Outcome runOnce(const Procedure& p, const std::optional<Case>& c, const Variant& variant,
                       int* operations = nullptr, std::map<SysCall, int>* counts = nullptr) {
    World w(variant);
    p.prepare(w);
    w.plantHostileEntries();
    Outcome out;
    out.datafolder = w.m.s.datafolder;
    // What the preparation did (loading windows) is not part of the procedure.
    const int base = w.disk.callCount();
    std::map<SysCall, int> baseCalls;
    for (SysCall call : sweptCalls()) baseCalls[call] = w.calls.count(call);
    // Links name the marker's folder, which is another in each world.
    auto inWorld = [&](Snapshot snap) {
        for (auto& [path, entry] : snap)
            if (entry.rfind("link:" + w.outside.path(), 0) == 0)
                entry = "link:<outside>" + entry.substr(5 + w.outside.path().size());
        return snap;
    };
    out.before = inWorld(snapshot(w.dir.path()));
    out.outsideBefore = snapshot(w.outside.path(), true);
    int okAnswers = 0;
    bool cleared = false;
    w.boxes.onShow([&](const FakeBoxes::Shown& shown) {
        if (w.boxes.shown().size() > static_cast<std::size_t>(kBoxLimit)) throw std::runtime_error("box limit");
        const std::string ask = "-Put a floppy disk in the drive";
        bool faultBox = c && shown.buttons == BoxButtons::OkCancel && shown.text.size() > ask.size() &&
                        shown.text.compare(shown.text.size() - ask.size(), ask.size(), ask) == 0;
        if (faultBox) {
            BoxAnswer answer = c->answer;
            if (answer == BoxAnswer::Ok) ++okAnswers;
            if (answer == BoxAnswer::Ok && c->lasting == Lasting::UntilTwoOks && !cleared &&
                okAnswers >= kRetriesBeforeTheDiskIsBack) {
                w.disk.clearFaults();  // the disk is back
                w.calls.clearFaults();
                cleared = true;
            }
            if (answer == BoxAnswer::Ok && c->lasting == Lasting::Forever && okAnswers > kRetriesBeforeGivingUp)
                answer = BoxAnswer::Cancel;  // the learner gives up
            w.boxes.answer(answer);
            return;
        }
        if (p.answer) p.answer(w, shown);
    });
    if (c && c->inside) {
        FaultySystemCalls::Fault f;
        f.call = *c->inside;
        f.at = baseCalls[*c->inside] + c->failAt;
        f.err = c->errnum;
        f.lasting = c->lasting != Lasting::Once;
        f.shortWrite = f.call == SysCall::Write && f.err == ENOSPC;
        w.calls.fail(f);
    } else if (c) {
        FaultyDisk::Fault f;
        f.number = c->number;
        if (c->lasting != Lasting::Once) {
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
    out.faults = c && c->inside ? w.calls.faultsInjected() : w.disk.faultsThrown();
    for (const auto& failed : w.calls.failed()) out.faultPaths.push_back(failed.path);
    out.operations = w.disk.callCount() - base;
    out.calls.assign(w.disk.calls().begin() + base, w.disk.calls().end());
    if (counts)
        for (SysCall call : sweptCalls()) (*counts)[call] = w.calls.count(call) - baseCalls[call];
    // A fault for ever stays for what the learner does next; any other is gone by then.
    if (!c || c->lasting != Lasting::Forever) {
        w.disk.clearFaults();
        w.calls.clearFaults();
    }
    // Unguarded procedures have no retry of their own: the learner does it again, once the
    // disk is back; a learner whose disk stays out for good gives up instead.
    if (c && !out.ended && out.failure.empty() && (!p.guardedSteps || p.again) && c->answer == BoxAnswer::Ok &&
        c->lasting != Lasting::Forever) {
        try {
            (p.again ? p.again : p.run)(w);
        } catch (const ProgramEnded&) {
            out.ended = true;
        } catch (const std::exception& e) {
            out.failure = std::string("running again: ") + e.what();
        }
    }
    if (operations) *operations = out.operations;
    out.state = p.state ? p.state(w) : std::string();
    out.boxes = w.boxes.shown();
    // The program ends, now or later, as the process ends: what it leaves is what the next
    // start finds.
    w.calls.clearFaults();
    w.real.endOfProgram();
    out.after = inWorld(snapshot(w.dir.path()));
    out.outsideAfter = snapshot(w.outside.path(), true);
    return out;
}

// What is wrong with one case's outcome, empty when nothing is.
inline std::string check(const Procedure& p, const Case& c, const Outcome& clean, const Outcome& o) {
    std::ostringstream bad;
    if (!o.failure.empty()) bad << "stopped by " << o.failure << "; ";
    const std::string firstPath = o.faultPaths.empty() ? std::string() : o.faultPaths.front();
    auto reactOn = [&](int number, const std::string& path) {
        if (c.inside && p.reactionOnPath) return p.reactionOnPath(o.datafolder, number, path);
        if (!p.reactionAt) return p.reaction(o.datafolder, number);
        return p.reactionAt(o.datafolder, number, clean.calls, c.failAt);
    };
    auto react = [&](int number) { return reactOn(number, firstPath); };
    const Box expected = react(c.number);
    // A system call that stays failing fails on other paths too, each with its own box.
    std::vector<Box> faultReactions{expected};
    if (c.inside)
        for (const auto& path : o.faultPaths) faultReactions.push_back(reactOn(c.number, path));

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
        if (auto r = std::find_if(faultReactions.begin(), faultReactions.end(), matches); r != faultReactions.end()) {
            ++faultBoxes;
            if (b.title != kProgramTitle) bad << "fault box titled \"" << b.title << "\"; ";
            if (&b == last && r->ends) endAllowed = true;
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

    // Nothing outside data/ changes: in the temporary folder, and the marker outside it.
    for (const auto& [path, bytes] : o.after)
        if (path.rfind("/data", 0) != 0 && (!o.before.count(path) || o.before.at(path) != bytes))
            bad << "written outside data: " << path << "; ";
    for (const auto& [path, bytes] : o.before)
        if (path.rfind("/data", 0) != 0 && !o.after.count(path)) bad << "removed outside data: " << path << "; ";
    if (o.outsideAfter != o.outsideBefore) bad << "written outside the data folder: the marker changed; ";

    // OK with the fault gone: exactly as without the fault, new files of replacements included.
    const bool cleanRun = c.answer == BoxAnswer::Ok && !o.ended && c.lasting != Lasting::Forever;
    if (cleanRun) {
        if (o.after != clean.after) bad << "files differ from a run without the fault; ";
        if (o.state != clean.state) bad << "state \"" << o.state << "\" differs from \"" << clean.state << "\"; ";
        return bad.str();
    }

    // Cancel, a learner who gives up, or the end: every file holds what whole steps wrote.
    const bool mayHaveSkipped =
        (c.answer == BoxAnswer::Cancel || c.lasting == Lasting::Forever) && expected.buttons == BoxButtons::OkCancel;
    std::set<std::string> paths;
    for (const auto& [k, v] : o.after) paths.insert(k);
    for (const auto& [k, v] : o.before) paths.insert(k);
    for (const auto& path : paths) {
        if (path.rfind("/data/", 0) != 0) continue;
        std::string name = path.substr(6);
        auto had = o.before.find(path);
        auto now = o.after.find(path);
        auto want = clean.after.find(path);
        auto kind = p.kinds.find(name);
        if (kind == p.kinds.end()) {
            bool same = (had == o.before.end()) == (now == o.after.end()) &&
                        (had == o.before.end() || had->second == now->second);
            bool gone = p.deletesFirst && now == o.after.end() && want == clean.after.end();
            if (same || gone) continue;
            if (had == o.before.end()) bad << "left behind: " << name << "; ";
            else bad << name << " changed; ";
            continue;
        }
        if (now == o.after.end()) {
            bool wasAbsent = had == o.before.end();
            if (!wasAbsent && !p.deletesFirst && kind->second != Kind::Deleted) bad << name << " is gone; ";
            continue;
        }
        const std::string& bytes = now->second;
        const std::string old = had == o.before.end() ? std::string() : had->second;
        const std::string fresh = want == clean.after.end() ? std::string() : want->second;
        if (had != o.before.end() && bytes == old) continue;
        if (want != clean.after.end() && bytes == fresh) continue;
        if (kind->second == Kind::Deleted) {
            bad << name << " changed; ";
        } else if (kind->second == Kind::Replaced) {
            // Old or new, each whole, never a part: a skipped write leaves the old file.
            bool alternative = false;
            if (auto alt = p.alternatives.find(name); alt != p.alternatives.end())
                for (const auto& other : alt->second) alternative = alternative || bytes == other;
            if (alternative) continue;
            bad << name << " torn: \"" << bytes << "\"; ";
        } else {
            // Old lines kept, new ones whole, in order (a skipped append leaves one out).
            std::string base = p.deletesFirst ? std::string() : old;
            bool keepsOld = bytes.compare(0, base.size(), base) == 0;
            std::string added = keepsOld ? bytes.substr(base.size()) : bytes;
            std::string freshAdded = fresh.compare(0, base.size(), base) == 0 ? fresh.substr(base.size()) : fresh;
            // Without a skipped step, the lines that got through are the first of the new ones.
            bool whole = mayHaveSkipped ? wholeLineSubsequence(added, freshAdded)
                                        : wholeLineSubsequence(added, freshAdded) &&
                                              freshAdded.compare(0, added.size(), added) == 0;
            if (!keepsOld || !whole) bad << name << " torn: \"" << bytes << "\"; ";
        }
    }
    return bad.str();
}

inline const std::vector<int>& numbers() {
    static const std::vector<int> n{71, 52, 61, 70, 57, 53, 75, 76, 58, 67};
    return n;
}

// The faults of one operation or system call: once, until two OKs, for ever; OK and Cancel.
inline std::vector<std::pair<Lasting, BoxAnswer>> lastingsAndAnswers(bool guarded) {
    std::vector<std::pair<Lasting, BoxAnswer>> all{
        {Lasting::Once, BoxAnswer::Ok}, {Lasting::UntilTwoOks, BoxAnswer::Ok}, {Lasting::Forever, BoxAnswer::Ok}};
    // A procedure without a disk box has only OK to answer; with Cancel a fault that lasts
    // until two OKs never clears, as one for ever.
    if (guarded)
        for (Lasting l : {Lasting::Once, Lasting::Forever}) all.push_back({l, BoxAnswer::Cancel});
    return all;
}

// The whole sweep of one procedure: every operation failed in turn, or (inside) every system
// call of the real disk. Returns the failures, one line each.
inline std::vector<std::string> sweepAll(const Procedure& p, Figures& figures, const Variant& variant = {},
                                         bool inside = false) {
    std::vector<std::string> failures;
    const Figures start = figures;
    int operations = 0;
    std::map<SysCall, int> counts;
    Outcome clean = runOnce(p, std::nullopt, variant, &operations, &counts);
    if (clean.ended || !clean.failure.empty()) {
        failures.push_back("the run without a fault does not finish: " + clean.failure);
        return failures;
    }
    auto one = [&](const Case& c) {
        Outcome o = runOnce(p, c, variant);
        ++figures.cases;
        figures.faults += o.faults;
        std::string wrong = check(p, c, clean, o);
        if (!wrong.empty()) failures.push_back(p.name + ", " + describe(c) + ": " + wrong);
    };
    int points = 0;
    if (!inside) {
        points = operations;
        for (int at = 1; at <= operations; ++at)
            for (int number : numbers())
                for (auto [lasting, answer] : lastingsAndAnswers(p.guardedSteps))
                    one(Case{at, number, lasting, answer, std::nullopt, 0});
    } else {
        for (SysCall call : sweptCalls())
            for (int at = 1; at <= counts[call]; ++at) {
                ++points;
                for (int err : sweptErrnos())
                    for (auto [lasting, answer] : lastingsAndAnswers(p.guardedSteps))
                        one(Case{at, errorNumberFor(err, clean.datafolder), lasting, answer, call, err});
            }
    }
    figures.operations += points;
    std::cout << "[sweep] " << p.name << (inside ? " (inside the disk)" : "") << ": " << points
              << (inside ? " system calls, " : " operations, ") << figures.cases - start.cases << " cases, "
              << figures.faults - start.faults << " faults injected, " << failures.size() << " failing\n";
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

inline Variant truncatingWriter() {
    return {[](Disk& real) { return std::make_unique<TruncatingWriter>(real); }, {}, {}};
}

}  // namespace sweep
