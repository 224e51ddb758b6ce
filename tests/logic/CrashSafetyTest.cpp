// The program killed at every write of identification, the removal list append and the record
// write, then started again on the same data folder: the user file is old or new, whole; lists
// and logs hold whole lines; identification works.
#include <gtest/gtest.h>

#include <array>

#include "core/Identification.h"
#include "core/ModuleScreen.h"
#include "drill/DrillState.h"
#include "drill/RemovedFrames.h"
#include "drill/RunRecord.h"
#include "files/LineCipher.h"
#include "files/ModuleList.h"
#include "platform/PosixDisk.h"
#include "platform/testing/FakeBoxes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestDoubles.h"
#include "tests/logic/CrashSafety.h"
#include "tests/logic/FaultSweep.h"
#include "tests/support/Replacements.h"
#include "tests/support/TestWorld.h"

namespace {

using crash::KillingDisk;

// Identification needs buttons to write on; nothing here looks at them.
class NoButtons : public ModuleButtons {
public:
    void setButtonCaption(int, const std::string&) override {}
    void hideFrom(int) override {}
};

// A writer that empties the file first, to show the check bites.
std::unique_ptr<Disk> writingInPlace(Disk& real) { return std::make_unique<sweep::TruncatingWriter>(real); }

// One run of the program on a data folder, through a disk that may kill it.
struct ProgramRun : crash::KillingRealDisk, DoublesOn<> {
    // The disk base must come first, because DoublesOn is handed its disk. With killAt left at 0
    // the run is never killed, as the count of writes starts at 1.
    explicit ProgramRun(const std::string& folder, int killAt = 0, KillingDisk::When when = KillingDisk::When::After,
                        bool inPlace = false)
        : KillingRealDisk(killAt, when, inPlace ? DiskWrap(writingInPlace) : DiskWrap()), DoublesOn(disk) {
        m.s.datafolder = folder + "/";
        m.s.contentfolder = folder + "/content";
        m.s.unitext = ".txt";
        // Answers each box while it is shown. name and welcome are read at that moment, so a
        // scenario may still change them after construction, as "overwrite" does. The overwrite
        // question gets Yes whatever welcome says.
        boxes.onShow([this](const FakeBoxes::Shown& shown) {
            if (shown.kind == FakeBoxes::Kind::Input) boxes.answerInput(name);
            else if (shown.buttons == BoxButtons::YesNo)
                boxes.answer(shown.text == kOverwriteText ? BoxAnswer::Yes : welcome);
        });
    }
    NoButtons buttons;
    std::string name = "Ann";
    BoxAnswer welcome = BoxAnswer::Yes;
};

// prepare sets up a fresh folder, run is the part that gets killed, and check looks at the folder
// afterwards. check returns an empty text when all is well, so several findings can be joined with
// +. It also starts the program again, which may change the folder.
struct Scenario {
    std::string name;
    std::function<void(const TempFolder&)> prepare;
    std::function<void(ProgramRun&)> run;
    // What may be in the data folder after a kill, file by file: the allowed contents.
    std::function<std::string(const TempFolder&)> check;
};

void modules(const TempFolder& dir) {
    makeFolder(dir / "content");
    writeFile(dir / "content/modules.txt", "Grammar\r\n");
}

// Compares whole contents, so a file cut short or left empty counts as torn. mayBeAbsent is for
// the scenarios in which a kill can come before the user file is in place.
std::string userFileIsOneOf(const TempFolder& dir, const std::vector<std::string>& allowed, bool mayBeAbsent) {
    std::string path = dir / "data/user.txt";
    if (!pathExists(path)) return mayBeAbsent ? "" : "the user file is gone; ";
    std::string bytes = readFile(path);
    for (const auto& a : allowed)
        if (bytes == a) return "";
    return "the user file is torn: \"" + bytes + "\"; ";
}

// Identification on the folder as the program finds it at its next start.
std::string startAgain(const TempFolder& dir) {
    // No kill this time; the boxes are answered with the default name and Yes.
    ProgramRun again(dir.path());
    // The start takes the folder and removes what a killed program's replacements left.
    if (!again.disk.claimDataFolder(again.m.s.datafolder)) return "the folder is still held; ";
    // Looked at before identification runs, as that may write files of its own. A kill can also
    // come before the data folder exists, and then there is nothing to look through.
    if (pathExists(dir / "data") && !replacementsIn(dir / "data").empty()) return "new files left after the start; ";
    try {
        initModuleScreen(again.m, again.buttons);
    } catch (const std::exception& e) {
        return std::string("the next start fails: ") + e.what() + "; ";
    }
    // A failure may be shown in a box instead of thrown, so the texts shown are searched for one
    // that begins with "Error #".
    for (const auto& b : again.boxes.shown())
        if (b.text.rfind("Error #", 0) == 0) return "the next start shows \"" + b.text + "\"; ";
    if (again.m.s.username.empty()) return "the next start knows no learner; ";
    return "";
}

void chooseUnit(Module1& m) {
    m.s.modulenames[0] = "Grammar";
    m.s.unitnames[0] = "Unit 1";
}

const std::string kBob = "Bob\r\n 5 \r\n";
const std::string kOldRecord = "Bob-Thu-06-14-2007-09:00:00-Grammar-Unit 1-3-1-0-0-2";
// The figures follow from the "record write" scenario: 90 seconds are 1.5 minutes, 5 right make
// 3.33 a minute, 1 wrong makes .67, and 12 frames are left. Change the two together.
const std::string kNewRecord = "Ann-Fri-06-15-2007-14:03:22-Grammar-Unit 1-12-3.33-.67-0-1.5";

// A log holds its old lines and then the new one whole, or not at all.
std::string logIsWhole(const TempFolder& dir, const std::string& name, const std::string& old,
                       const std::string& added) {
    // A missing log reads as empty, which counts as torn when old lines are expected.
    std::string path = dir / ("data/" + name);
    std::string bytes = pathExists(path) ? readFile(path) : std::string();
    if (bytes == old || bytes == old + added) return "";
    return "the log " + name + " is torn: \"" + bytes + "\"; ";
}
const std::string kAnn = "Ann\r\n 15 \r\n";

// "new learner" must stay first: the last test takes the front scenario to show that the check can
// fail.
std::vector<Scenario> scenarios() {
    return {
        {"new learner", modules, [](ProgramRun& r) { initModuleScreen(r.m, r.buttons); },
         [](const TempFolder& dir) { return userFileIsOneOf(dir, {kAnn}, true) + startAgain(dir); }},
        {"overwrite",
         [](const TempFolder& dir) {
             modules(dir);
             makeFolder(dir / "data");
             writeFile(dir / "data/user.txt", kBob);
             writeFile(dir / "data/GrammarUnit 1.skp", " 3 \r\n");
         },
         [](ProgramRun& r) {
             // Declines the welcome for Bob, which leads to the overwrite question; must be set
             // before identification shows its boxes.
             r.welcome = BoxAnswer::No;
             initModuleScreen(r.m, r.buttons);
         },
         // The old data goes first, as asked; the user file is then missing, old or new.
         [](const TempFolder& dir) {
             return userFileIsOneOf(dir, {kBob, kAnn}, true) + startAgain(dir);
         }},
        {"removal list append",
         [](const TempFolder& dir) {
             modules(dir);
             makeFolder(dir / "data");
             writeFile(dir / "data/user.txt", kAnn);
             writeFile(dir / "data/GrammarUnit 1.skp", " 3 \r\n");
         },
         [](ProgramRun& r) {
             chooseUnit(r.m);
             for (std::int16_t frame : {std::int16_t{7}, std::int16_t{12}, std::int16_t{1400}})
                 appendremoved(r.m, frame);
         },
         [](const TempFolder& dir) {
             std::string list = readFile(dir / "data/GrammarUnit 1.skp");
             std::string bad;
             const std::string all = " 3 \r\n 7 \r\n 12 \r\n 1400 \r\n";
             // The list must be a beginning of the full text, hold at least the old line " 3 \r\n"
             // (5 bytes) and end with a line end. " 3 \r\n 7 " passes the first two tests and
             // fails the last. The length test also guards substr against a list shorter than 2.
             if (all.compare(0, list.size(), list) != 0 || list.size() < 5 || list.substr(list.size() - 2) != "\r\n")
                 bad = "the removal list is torn: \"" + list + "\"; ";
             // Appending to the list has no business with the user file, so here it may not be
             // absent.
             return bad + userFileIsOneOf(dir, {kAnn}, false) + startAgain(dir);
         }},
        {"record write",
         [](const TempFolder& dir) {
             modules(dir);
             makeFolder(dir / "data");
             writeFile(dir / "data/user.txt", kAnn);
             writeFile(dir / "data/record.txt", kOldRecord + "\r\n");
             writeFile(dir / "data/record.enc", encryptline(kOldRecord, "VTR") + "\r\n");
         },
         [](ProgramRun& r) {
             chooseUnit(r.m);
             r.m.s.username = "Ann";
             r.m.s.elapsed = 90;
             r.m.s.numright = 5;
             r.m.s.numwrong = 1;
             r.m.s.framesleft = 12;
             r.clock.time = {2007, 6, 15, 14, 3, 22, 5};
             writerecord(r.m);
         },
         [](const TempFolder& dir) {
             // Each log is judged alone: a kill between the two writes leaves the new line in one
             // and not in the other, which is allowed.
             return logIsWhole(dir, "record.txt", kOldRecord + "\r\n", kNewRecord + "\r\n") +
                    logIsWhole(dir, "record.enc", encryptline(kOldRecord, "VTR") + "\r\n",
                               encryptline(kNewRecord, "VTR") + "\r\n") +
                    startAgain(dir);
         }},
    };
}

TEST(CrashSafety, KilledAtEveryWriteTheNextStartFindsWholeFiles) {
    int kills = 0;
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        int writes = 0;
        {
            TempFolder dir;
            s.prepare(dir);
            // A run without a kill counts the writes, which sets the range of the loop below, and
            // shows that the check passes on a finished run.
            ProgramRun counting(dir.path());
            s.run(counting);
            writes = counting.disk.writes();
            EXPECT_EQ(s.check(dir), "") << "without a kill";
        }
        // With no writes counted the loop would do nothing and the test would pass without a
        // single kill.
        ASSERT_GT(writes, 0);
        for (int at = 1; at <= writes; ++at)
            for (auto when : {KillingDisk::When::Before, KillingDisk::When::After}) {
                SCOPED_TRACE(std::to_string(at) + (when == KillingDisk::When::Before ? " before" : " after"));
                TempFolder dir;
                s.prepare(dir);
                // The run lives in the child, while the folder belongs to the parent and outlasts
                // the kill. SIGKILL lets no destructor or flush run, so the check sees just what
                // had reached the file system.
                bool killed = crash::runKilled([&] {
                    ProgramRun r(dir.path(), at, when);
                    s.run(r);
                });
                EXPECT_TRUE(killed) << "the child was not killed";
                ++kills;
                EXPECT_EQ(s.check(dir), "");
            }
        std::cout << "[crash] " << s.name << ": " << writes << " writes, " << 2 * writes << " kills\n";
    }
    EXPECT_GT(kills, 10);
}

// The same kills with a user file written in place: the check finds it torn.
TEST(CrashSafety, TheCheckFindsAUserFileWrittenInPlace) {
    Scenario s = scenarios().front();
    int torn = 0;
    // Kills after each of the first three writes. Not every one of them needs to catch the file
    // half written, so a single torn result is enough.
    for (int at = 1; at <= 3; ++at) {
        TempFolder dir;
        s.prepare(dir);
        EXPECT_TRUE(crash::runKilled([&] {
            ProgramRun r(dir.path(), at, KillingDisk::When::After, true);
            s.run(r);
        }));
        if (s.check(dir).find("torn") != std::string::npos) ++torn;
    }
    EXPECT_GT(torn, 0);
}

}  // namespace
