// What the real disk does with files that are not what they seem, with failures inside its own
// steps, and with a second program on the same data folder.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <functional>

#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FaultySystemCalls.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Replacements.h"

namespace {

using Call = FaultySystemCalls::Call;

// A file outside the data folder whose bytes and time must stay as they are.
struct Marker {
    TempFolder outside;
    std::string path = outside / "marker.txt";
    struct stat before {};
    Marker() {
        writeFile(path, "precious\r\n");
        ::stat(path.c_str(), &before);
    }
    bool untouched() const {
        struct stat now {};
        return ::stat(path.c_str(), &now) == 0 && readFile(path) == "precious\r\n" &&
               now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    }
};

// Ends the test process instead of letting a blocked open hang the suite.
struct Watchdog {
    Watchdog() { ::alarm(20); }
    ~Watchdog() { ::alarm(0); }
};

class PosixDiskSafety : public ::testing::Test {
protected:
    TempFolder dir;
    Marker marker;
    PosixDisk disk;
    std::string datafolder = dir.path() + "/";
    std::string data(const std::string& name) const { return dir / ("data/" + name); }
    void SetUp() override {
        makeFolder(dir / "data");
        ASSERT_TRUE(disk.claimDataFolder(datafolder));
    }
};

// What is planted where the program opens a file.
struct Plant {
    const char* what;
    std::function<void(const std::string& at, const std::string& outside)> make;
    int whenRead;      // the error of an open for reading
    int whenAppended;  // and for appending
};

const Plant kPlants[] = {
    {"a link to a file outside",
     [](const std::string& at, const std::string& outside) { ASSERT_EQ(::symlink(outside.c_str(), at.c_str()), 0); },
     errnum::PathFileAccess, errnum::PathFileAccess},
    {"a link to nothing",
     [](const std::string& at, const std::string& outside) {
         ASSERT_EQ(::symlink((outside + ".absent").c_str(), at.c_str()), 0);
     },
     errnum::PathFileAccess, errnum::PathFileAccess},
    // Read, a pipe opens at once and is refused as no file; written, nobody is at its other end,
    // which the learner can mend and try again, as a disk put back.
    {"a named pipe", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
     errnum::PathFileAccess, errnum::DiskNotReady},
    {"a socket",
     [](const std::string& at, const std::string&) {
         int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         at.copy(address.sun_path, sizeof address.sun_path - 1);
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(s);
     },
     errnum::DiskNotReady, errnum::DiskNotReady},
};

TEST_F(PosixDiskSafety, ALinkPipeOrSocketInDataIsRefusedAtOnceAndNothingIsWrittenElsewhere) {
    Watchdog watchdog;
    int n = 0;
    for (const Plant& plant : kPlants)
        for (OpenMode mode : {OpenMode::Input, OpenMode::Append}) {
            SCOPED_TRACE(std::string(plant.what) + (mode == OpenMode::Input ? ", read" : ", appended"));
            const std::string at = data("planted" + std::to_string(++n) + ".skp");
            plant.make(at, marker.path);
            EXPECT_EQ(errorOf([&] {
                          int f = disk.open(at, mode);
                          disk.writeLine(f, " 3 ");
                      }),
                      mode == OpenMode::Input ? plant.whenRead : plant.whenAppended);
            EXPECT_TRUE(marker.untouched());
            EXPECT_FALSE(pathExists(marker.path + ".absent"));
        }
}

// A named pipe with a reader at its other end opens at once: it is refused all the same.
TEST_F(PosixDiskSafety, APipeWithAReaderIsRefusedToo) {
    Watchdog watchdog;
    const std::string at = data("record.txt");
    ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
    int reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(errorOf([&] { disk.open(at, OpenMode::Append); }), errnum::PathFileAccess);
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing was written into it
    ::close(reader);
}

// The attack on the fixed name of the program before: a link where the new file went.
TEST_F(PosixDiskSafety, AReplacementNeverWritesThroughALinkBesideIt) {
    writeFile(data("user.txt"), "Ann\r\n 15 \r\n");
    ASSERT_EQ(::symlink(marker.path.c_str(), data("user.txt.new").c_str()), 0);
    int f = disk.open(data("user.txt"), OpenMode::Output);
    disk.writeLine(f, "Ann");
    disk.writeLine(f, " 5 ");
    disk.close(f);
    EXPECT_EQ(readFile(data("user.txt")), "Ann\r\n 5 \r\n");
    struct stat st {};
    ASSERT_EQ(::lstat(data("user.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_TRUE(marker.untouched());
}

// The file replaced may itself be a link: the link goes, what it points to stays.
TEST_F(PosixDiskSafety, AReplacedLinkBecomesAFileOfItsOwn) {
    ASSERT_EQ(::symlink(marker.path.c_str(), data("user.txt").c_str()), 0);
    EXPECT_EQ(errorOf([&] { disk.open(data("user.txt"), OpenMode::Input); }), errnum::PathFileAccess);
    int f = disk.open(data("user.txt"), OpenMode::Output);
    disk.writeLine(f, "Bea");
    disk.close(f);
    EXPECT_EQ(readFile(data("user.txt")), "Bea\r\n");
    EXPECT_TRUE(marker.untouched());
}

// A link in data is no file of the program's: a removal list that is a link is no list.
TEST_F(PosixDiskSafety, ALinkInDataIsNoFileButOneOutsideIs) {
    ASSERT_EQ(::symlink(marker.path.c_str(), data("GrammarUnit 1.skp").c_str()), 0);
    EXPECT_FALSE(disk.fileExists(data("GrammarUnit 1.skp")));
    makeFolder(dir / "content");
    ASSERT_EQ(::symlink(marker.path.c_str(), (dir / "content/units.txt").c_str()), 0);
    EXPECT_TRUE(disk.fileExists(dir / "content/units.txt"));
}

// Content lies outside data and may be links (a teacher's shared folder, an installed copy).
TEST_F(PosixDiskSafety, ContentOutsideDataIsReadThroughALink) {
    makeFolder(dir / "content");
    ASSERT_EQ(::symlink(marker.path.c_str(), (dir / "content/modules.txt").c_str()), 0);
    int f = disk.open(dir / "content/modules.txt", OpenMode::Input);
    EXPECT_EQ(disk.readLine(f), "precious");
    disk.close(f);
}

TEST_F(PosixDiskSafety, NewFilesHaveUniqueHiddenNamesAndTwoReplacementsDoNotMeet) {
    PosixDisk other;
    int a = disk.open(data("user.txt"), OpenMode::Output);
    int b = other.open(data("user.txt"), OpenMode::Output);
    disk.writeLine(a, "first");
    other.writeLine(b, "second");
    auto made = replacementsIn(dir / "data");
    ASSERT_EQ(made.size(), 2u);
    for (const auto& name : made) EXPECT_EQ(name[0], '.') << name;
    other.close(b);
    disk.close(a);
    EXPECT_EQ(readFile(data("user.txt")), "first\r\n");
    EXPECT_TRUE(replacementsIn(dir / "data").empty());
}

TEST(PosixDiskClaim, ASecondProgramCannotClaimTheFolderUntilTheFirstEnds) {
    TempFolder dir, elsewhere;
    const std::string datafolder = dir.path() + "/";
    makeFolder(dir / "data");
    makeFolder(elsewhere / "data");
    ASSERT_EQ(::symlink(dir.path().c_str(), (elsewhere / "learner").c_str()), 0);
    {
        PosixDisk first;
        ASSERT_TRUE(first.claimDataFolder(datafolder));
        PosixDisk second;
        EXPECT_FALSE(second.claimDataFolder(datafolder));
        // The same folder by another path (a link the learner chose) is the same folder.
        EXPECT_FALSE(second.claimDataFolder(elsewhere / "learner/"));
        EXPECT_TRUE(second.claimDataFolder(elsewhere.path() + "/"));
    }
    PosixDisk next;
    EXPECT_TRUE(next.claimDataFolder(datafolder));
}

// What is held is the data folder itself: every way to one data folder meets every other, and
// folders that only lie inside one another do not.
TEST(PosixDiskClaim, TwoWaysToOneDataFolderMeetAndTwoDataFoldersDoNot) {
    struct Case {
        const char* what;
        const char* first;  // the folders chosen, under the test's folder
        const char* second;
        bool meet;
    } cases[] = {
        {"the same folder", "b", "b", true},
        {"the folder and a link to it", "b", "to-b", true},
        {"a data folder that is a link to the other's", "a", "b", true},
        {"the other way round", "b", "a", true},
        {"a link to the folder whose data is a link", "to-a", "b", true},
        {"a folder and its own data folder chosen", "b", "b/data", false},
        {"two learners", "b", "c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        for (const char* folder : {"a", "b/data/data", "c/data"}) makeFolder(dir / folder);
        ASSERT_EQ(::symlink((dir / "b/data").c_str(), (dir / "a/data").c_str()), 0);
        ASSERT_EQ(::symlink((dir / "b").c_str(), (dir / "to-b").c_str()), 0);
        ASSERT_EQ(::symlink((dir / "a").c_str(), (dir / "to-a").c_str()), 0);
        PosixDisk first, second;
        ASSERT_TRUE(first.claimDataFolder(dir / c.first + "/"));
        EXPECT_EQ(second.claimDataFolder(dir / c.second + "/"), !c.meet);
    }
}

// A data folder missing at the claim is taken as it is made, before anything is written in it;
// a program that another beat to it between the two writes nothing there.
TEST(PosixDiskClaim, ADataFolderMadeAfterTheClaimIsTakenAsItIsMade) {
    TempFolder dir;
    const std::string datafolder = dir.path() + "/";
    PosixDisk first;
    ASSERT_TRUE(first.claimDataFolder(datafolder));
    first.createFolder(dir / "data");
    PosixDisk second;
    EXPECT_FALSE(second.claimDataFolder(datafolder));

    // Another program takes the new folder between its making and its lock.
    struct ClaimsAfterMkdir : SystemCalls {
        PosixDisk other;
        std::string folder;
        bool claimed = false;
        int mkdir(const char* path, mode_t mode) override {
            const int rc = ::mkdir(path, mode);
            claimed = other.claimDataFolder(folder);
            return rc;
        }
    };
    TempFolder late;
    ClaimsAfterMkdir calls;
    calls.folder = late.path() + "/";
    PosixDisk beaten(calls);
    ASSERT_TRUE(beaten.claimDataFolder(late.path() + "/"));
    EXPECT_EQ(errorOf([&] { beaten.createFolder(late / "data"); }), errnum::PathFileAccess);
    EXPECT_TRUE(calls.claimed);
    EXPECT_EQ(entriesOf(late / "data"), std::vector<std::string>{});
}

// The kernel frees the lock of a program that dies, however it dies.
TEST_F(PosixDiskSafety, AKilledProgramLeavesItsFolderFree) {
    TempFolder other;
    makeFolder(other / "data");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        PosixDisk own;
        char ok = own.claimDataFolder(other.path() + "/") ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    PosixDisk here;
    EXPECT_FALSE(here.claimDataFolder(other.path() + "/"));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(here.claimDataFolder(other.path() + "/"));
    ::close(ready[0]);
    ::close(ready[1]);
}

// Sets a file's times to an hour ago, as a file left long ago has them.
void makeOld(const std::string& path) {
    const timespec hourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The drill program replaces only the user file in data: the chart's notes in progress are no
// files of its own, however old.
TEST_F(PosixDiskSafety, TheClaimRemovesTheNewFilesOfAKilledProgramAndNothingElse) {
    TempFolder other;
    makeFolder(other / "data");
    for (const char* name : {".user.txt.Ab3dE9.new", "user.txt.new", "user.txt", "GrammarUnit 1.skp", "notes.new",
                             ".chart.txt.Ab3dE9.new", ".GrammarUnit 1.skp.Ab3dE9.new", "chart.txt.new"}) {
        writeFile(other / (std::string("data/") + name), "x\r\n");
        makeOld(other / (std::string("data/") + name));
    }
    ASSERT_EQ(::symlink(marker.path.c_str(), (other / "data/.user.txt.Zz9zZ9.new").c_str()), 0);
    PosixDisk held;
    ASSERT_TRUE(held.claimDataFolder(other.path() + "/"));
    EXPECT_EQ(
        entriesOf(other / "data"),
        (std::vector<std::string>{".GrammarUnit 1.skp.Ab3dE9.new", ".chart.txt.Ab3dE9.new", ".user.txt.Zz9zZ9.new",
                                  "GrammarUnit 1.skp", "chart.txt.new", "notes.new", "user.txt"}));
    EXPECT_TRUE(marker.untouched());
}

// A program that replaces a file removes what earlier replacements of that file left behind,
// and only that: never the new file of a replacement under way in another program (its writer
// holds it locked, or made it only just now), nor a link or a pipe of such a name.
TEST_F(PosixDiskSafety, AReplacementRemovesOnlyTheNewFilesOfItsOwnFileThatNobodyWrites) {
    const std::string notes = data("chart.txt");
    writeFile(notes, "old\r\n");
    // Another chart writing its notes at this moment, its new file unchanged for an hour.
    PosixDisk writing;
    const int other = writing.open(notes, OpenMode::Output);
    writing.writeLine(other, "theirs");
    const std::vector<std::string> theirs = replacementsIn(dir / "data");
    ASSERT_EQ(theirs.size(), 1u);
    makeOld(data(theirs.front()));
    struct Planted {
        const char* name;
        bool old;
        bool stays;
    } planted[] = {
        {".chart.txt.Kill3d.new", true, false},  // left by a chart killed an hour ago
        {"chart.txt.new", true, true},           // no name a replacement of today makes
        {".chart.txt.Just1n.new", false, true},  // made only now: its writer may not hold it yet
        {".user.txt.Kill3d.new", true, true},    // another file's
        {".chart.txt.Toolong.new", true, true},  // not a replacement's name
    };
    for (const Planted& p : planted) {
        writeFile(data(p.name), "x\r\n");
        if (p.old) makeOld(data(p.name));
    }
    ASSERT_EQ(::symlink(marker.path.c_str(), data(".chart.txt.Link3d.new").c_str()), 0);
    makeOld(data(".chart.txt.Link3d.new"));
    ASSERT_EQ(::mkfifo(data(".chart.txt.Pipe3d.new").c_str(), 0644), 0);
    makeOld(data(".chart.txt.Pipe3d.new"));

    const int f = disk.open(notes, OpenMode::Output);
    disk.writeLine(f, "mine");
    disk.close(f);
    EXPECT_EQ(readFile(notes), "mine\r\n");
    for (const Planted& p : planted) EXPECT_EQ(pathExists(data(p.name)), p.stays) << p.name;
    EXPECT_TRUE(pathExists(data(theirs.front())));
    EXPECT_TRUE(pathExists(data(".chart.txt.Link3d.new")));
    EXPECT_TRUE(pathExists(data(".chart.txt.Pipe3d.new")));
    EXPECT_TRUE(marker.untouched());
    // The other chart's notes are written whole, after this one's.
    writing.close(other);
    EXPECT_EQ(readFile(notes), "theirs\r\n");
}

TEST(PosixDiskNames, AReplacementOfAFileIsNamedAfterItWithSixLettersOrDigits) {
    struct Case {
        const char* name;
        const char* file;
        bool is;
    } cases[] = {
        {".chart.txt.Ab3dE9.new", "chart.txt", true},
        {".user.txt.Ab3dE9.new", "user.txt", true},
        {".GrammarUnit 1.skp.zzzzzz.new", "GrammarUnit 1.skp", true},
        {".chart.txt.Ab3dE9.new", "user.txt", false},
        {".user.txt.Ab3dE9.new", "txt", false},
        {".chart.txt.Ab3d-9.new", "chart.txt", false},
        {".chart.txt.Ab3dE9.old", "chart.txt", false},
        {".chart.txt.Ab3dE.new", "chart.txt", false},
        {"chart.txt.Ab3dE9.new", "chart.txt", false},
        {".chart.txtXAb3dE9.new", "chart.txt", false},
        {"chart.txt.new", "chart.txt", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isReplacementOf(c.name, c.file), c.is) << c.name << " of " << c.file;
}

// A replacement whose commit fails inside its close: the new file goes at once, the old file
// stays whole, and the close tried again makes the new content the file.
TEST(PosixDiskFailures, ACloseThatFailsInsideRemovesTheNewFileAndCanBeTriedAgain) {
    struct Case {
        Call call;
        int err;
        int number;
    } cases[] = {
        {Call::Fsync, EIO, errnum::DeviceIO},            // the new file's sync
        {Call::Rename, ENOSPC, errnum::DiskFull},        // the rename
        {Call::Fsync, ENOMEDIUM, errnum::DiskNotReady},  // the second sync is the folder's
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(callName(c.call)) + " #" + std::to_string(index));
        TempFolder dir;
        FaultySystemCalls calls;
        PosixDisk disk(calls);
        writeFile(dir / "user.txt", "Ann\r\n 15 \r\n");
        int f = disk.open(dir / "user.txt", OpenMode::Output);
        disk.writeLine(f, "Ann");
        disk.writeLine(f, " 5 ");
        calls.fail({c.call, calls.count(c.call) + (index == 2 ? 2 : 1), c.err});
        EXPECT_EQ(errorOf([&] { disk.close(f); }), c.number);
        if (index < 2) {
            EXPECT_EQ(readFile(dir / "user.txt"), "Ann\r\n 15 \r\n");
        }
        EXPECT_TRUE(replacementsIn(dir.path()).empty());
        disk.close(f);
        EXPECT_EQ(readFile(dir / "user.txt"), "Ann\r\n 5 \r\n");
        EXPECT_TRUE(replacementsIn(dir.path()).empty());
        ++index;
    }
}

// A write cut short inside its call: the part that got through is taken back.
TEST(PosixDiskFailures, AnAppendCutShortOrNotSyncedLeavesNoPartOfItsLine) {
    for (bool shortWrite : {true, false}) {
        SCOPED_TRACE(shortWrite ? "short write" : "sync fails");
        TempFolder dir;
        FaultySystemCalls calls;
        PosixDisk disk(calls);
        writeFile(dir / "record.txt", "old\r\n");
        int f = disk.open(dir / "record.txt", OpenMode::Append);
        if (shortWrite) {
            calls.fail({Call::Write, calls.count(Call::Write) + 1, ENOSPC, false, true});
        } else {
            calls.fail({Call::Fdatasync, calls.count(Call::Fdatasync) + 1, EIO});
        }
        EXPECT_NE(errorOf([&] { disk.writeLine(f, "a new record line"); }), 0);
        EXPECT_EQ(readFile(dir / "record.txt"), "old\r\n");
        disk.writeLine(f, "a new record line");
        disk.close(f);
        EXPECT_EQ(readFile(dir / "record.txt"), "old\r\na new record line\r\n");
    }
}

// A full disk at the replacement's first line: nothing is left behind for a box that ends it.
TEST(PosixDiskFailures, AReplacementThatFailsLeavesNoNewFile) {
    TempFolder dir;
    FaultySystemCalls calls;
    PosixDisk disk(calls);
    int f = disk.open(dir / "user.txt", OpenMode::Output);
    calls.fail({Call::Write, calls.count(Call::Write) + 1, ENOSPC});
    EXPECT_EQ(errorOf([&] { disk.writeLine(f, "Ann"); }), errnum::DiskFull);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{});
}

TEST(PosixDiskFailures, AFolderWhoseEntryCannotBeSyncedIsTakenBackSoTryingAgainMakesIt) {
    TempFolder dir;
    FaultySystemCalls calls;
    PosixDisk disk(calls);
    calls.fail({Call::Fsync, calls.count(Call::Fsync) + 1, ENOMEDIUM});
    EXPECT_EQ(errorOf([&] { disk.createFolder(dir / "data"); }), errnum::DiskNotReady);
    EXPECT_FALSE(pathExists(dir / "data"));
    EXPECT_NO_THROW(disk.createFolder(dir / "data"));
    EXPECT_TRUE(pathExists(dir / "data"));
}

}  // namespace
