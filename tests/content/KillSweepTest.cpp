// The content tool killed (SIGKILL) at every system call that changes the disk, before it and
// right after it, while it imports, enciphers or deciphers; then run again on the same folder.
// The next run puts the folder right first: it holds the old content or the new, whole, never a
// mix, and nothing the killed run left behind; the command given again then does its work.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <iostream>
#include <string>
#include <vector>

#include "platform/PosixDisk.h"
#include "tests/content/ContentWorld.h"
#include "tests/logic/CrashSafety.h"
#include "tests/support/TestName.h"
#include "tools/content/ContentTool.h"

namespace {

using Args = std::vector<std::string>;

// Passes every call on; kills the process at the Nth call that changes the file system
// (never when killAt is 0), before the call or right after it.
class KillingCalls : public SystemCalls {
public:
    KillingCalls(int killAt, bool before) : killAt_(killAt), before_(before) {}
    int changes() const { return changes_; }

    int open(const char* path, int flags, mode_t mode) override {
        if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) == 0) return real_.open(path, flags, mode);
        return around([&] { return real_.open(path, flags, mode); });
    }
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        return around([&] { return real_.write(fd, bytes, size); });
    }
    int ftruncate(int fd, off_t size) override {
        return around([&] { return real_.ftruncate(fd, size); });
    }
    int fsync(int fd) override {
        return around([&] { return real_.fsync(fd); });
    }
    int fdatasync(int fd) override {
        return around([&] { return real_.fdatasync(fd); });
    }
    int rename(const char* from, const char* to) override {
        return around([&] { return real_.rename(from, to); });
    }
    int unlink(const char* path) override {
        return around([&] { return real_.unlink(path); });
    }
    int mkdir(const char* path, mode_t mode) override {
        return around([&] { return real_.mkdir(path, mode); });
    }

private:
    template <typename Call>
    auto around(Call call) -> decltype(call()) {
        const int n = ++changes_;
        if (n == killAt_ && before_) ::kill(::getpid(), SIGKILL);
        auto result = call();
        if (n == killAt_ && !before_) ::kill(::getpid(), SIGKILL);
        return result;
    }

    SystemCalls& real_ = systemCalls();
    std::atomic<int> changes_{0};
    int killAt_;
    bool before_;
};

const std::string kUnit = crlf({"20 a minute", "id", "Put the commas in: Yes I know.", "ans", "Yes, I know.", "id"});
const std::string kSums = crlf({"0", "id", "2 + 2", "ans", "4", "id", "3 + 4", "ans", "7", "id"});

// A small folder of two modules and three units.
void smallContent(const std::string& folder) {
    makeFolder(folder);
    writeFile(folder + "/modules.txt", "Grammar\r\nMaths\r\n");
    makeFolder(folder + "/Grammar");
    writeFile(folder + "/Grammar/units.txt", "Commas\r\nCaf\xC3\xA9\r\n");
    writeFile(folder + "/Grammar/Commas.txt", kUnit);
    writeFile(folder + "/Grammar/Caf\xC3\xA9.txt", kUnit);
    makeFolder(folder + "/Maths");
    writeFile(folder + "/Maths/units.txt", "Sums\r\n");
    writeFile(folder + "/Maths/Sums.txt", kSums);
}

struct Scenario {
    std::string name;
    std::function<void(const TempFolder&)> prepare;
    std::function<Args(const TempFolder&)> command;
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

std::string content(const TempFolder& dir) { return dir / "content"; }

std::vector<Scenario> scenarios() {
    const auto table = [](const TempFolder& dir) { writeFile(dir / "cards.tsv", "7 x 8\t56\r\n6 x 7\t42\r\n"); };
    return {
        {"import of a new module",
         [=](const TempFolder& dir) {
             smallContent(content(dir));
             table(dir);
         },
         [](const TempFolder& dir) {
             return Args{"import",   dir / "cards.tsv", "--content", content(dir),
                         "--module", "Times",           "--unit",    "Sevens"};
         }},
        {"import over a unit",
         [=](const TempFolder& dir) {
             smallContent(content(dir));
             table(dir);
         },
         [](const TempFolder& dir) {
             return Args{"import", dir / "cards.tsv", "--content", content(dir), "--module",
                         "Maths",  "--unit",          "Sums",      "--replace"};
         }},
        {"import of a KVTML deck of two lessons",
         [](const TempFolder& dir) {
             smallContent(content(dir));
             writeFile(dir / "words.kvtml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><information><title>"
                       "Words</title></information><identifiers><identifier id=\"0\"/><identifier id=\"1\"/>"
                       "</identifiers><entries><entry id=\"0\"><translation id=\"0\"><text>one</text>"
                       "</translation><translation id=\"1\"><text>eins</text></translation></entry>"
                       "<entry id=\"1\"><translation id=\"0\"><text>two</text></translation>"
                       "<translation id=\"1\"><text>zwei</text></translation></entry></entries><lessons>"
                       "<container><name>A</name><entry id=\"0\"/></container><container><name>B</name>"
                       "<entry id=\"1\"/></container></lessons></kvtml>\n");
         },
         [](const TempFolder& dir) {
             return Args{"import", dir / "words.kvtml", "--content", content(dir)};
         }},
        {"encrypt", [](const TempFolder& dir) { smallContent(content(dir)); },
         [](const TempFolder& dir) {
             return Args{"encrypt", content(dir)};
         }},
        {"decrypt",
         [](const TempFolder& dir) {
             smallContent(content(dir));
             PosixDisk disk;
             ToolOutput output;
             if (runContentTool({"encrypt", content(dir)}, disk, "VTR", output) != 0) ADD_FAILURE() << output.err;
         },
         [](const TempFolder& dir) {
             return Args{"decrypt", content(dir)};
         }},
    };
}

int runTool(const Args& arguments, ToolOutput& output) {
    PosixDisk disk;
    return runContentTool(arguments, disk, "VTR", output);
}

// The folder as the old content, or as the new one: entries and bytes exactly, hidden ones among
// them, except an empty folder the killed run made before it wrote anything.
bool isOneOf(const std::string& folder, const Snapshot& now, const Snapshot& old, const Snapshot& made) {
    if (now == old || now == made) return true;
    Snapshot trimmed = now;
    for (const auto& [path, bytes] : now)
        if (bytes == "dir" && !old.count(path) && std::filesystem::is_empty(folder + "/" + path)) trimmed.erase(path);
    return trimmed == old;
}

std::string shown(const Snapshot& s) {
    std::string text;
    for (const auto& [path, bytes] : s) text += "  " + path + (bytes == "dir" ? "/" : "") + "\n";
    return text;
}

class KillSweep : public ::testing::TestWithParam<Scenario> {};

TEST_P(KillSweep, AfterAKillAnywhereTheNextRunFindsTheOldContentOrTheNewAndGoesOn) {
    const Scenario& s = GetParam();
    Snapshot old, made;
    int changes = 0;
    {
        TempFolder dir;
        s.prepare(dir);
        old = snapshot(content(dir));
        KillingCalls counting(0, true);
        PosixDisk disk(counting);
        ToolOutput output;
        ASSERT_EQ(runContentTool(s.command(dir), disk, "VTR", output), 0) << output.err;
        changes = counting.changes();
        made = snapshot(content(dir));
    }
    ASSERT_NE(old, made);
    ASSERT_GT(changes, 10);
    for (int at = 1; at <= changes; ++at)
        for (const bool before : {true, false}) {
            SCOPED_TRACE("killed " + std::string(before ? "before" : "after") + " change " + std::to_string(at));
            TempFolder dir;
            s.prepare(dir);
            const Args command = s.command(dir);
            EXPECT_TRUE(crash::runKilled([&] {
                KillingCalls killing(at, before);
                PosixDisk disk(killing);
                ToolOutput output;
                runContentTool(command, disk, "VTR", output);
            })) << "the run was not killed";

            // Half the time a check comes first, half the time the command itself again.
            ToolOutput output;
            if (at % 2 == 0) {
                EXPECT_EQ(runTool({"check", content(dir)}, output), 0) << output.out << output.err;
                const Snapshot now = snapshot(content(dir));
                EXPECT_TRUE(isOneOf(content(dir), now, old, made)) << shown(now);
            }
            const bool wasDone = snapshot(content(dir)) == made;
            output = {};
            const int status = runTool(command, output);
            if (!wasDone) {
                EXPECT_EQ(status, 0) << output.err;
            }
            // Done already: an import over a unit does it again, the rest refuse, changing nothing.
            const Snapshot now = snapshot(content(dir));
            EXPECT_EQ(now, made) << shown(now) << output.err;
        }
    std::cout << "[kill sweep] " << s.name << ": " << changes << " changes, " << 2 * changes << " kills\n";
}

INSTANTIATE_TEST_SUITE_P(Commands, KillSweep, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& s) { return testNameOf(s.param.name); });

}  // namespace
