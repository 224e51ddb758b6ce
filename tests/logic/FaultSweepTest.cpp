// Every guarded procedure of the logic under every single fault of its disk operations.
#include <gtest/gtest.h>

#include <array>

#include "core/Identification.h"
#include "core/ModuleScreen.h"
#include "drill/DrillState.h"
#include "drill/FrameLines.h"
#include "drill/RemovedFrames.h"
#include "drill/RunRecord.h"
#include "files/LineCipher.h"
#include "files/ModuleList.h"
#include "tests/logic/FaultSweep.h"
#include "tests/logic/FaultyVariants.h"
#include "tests/support/Replacements.h"

namespace {

using sweep::Kind;
using sweep::Procedure;
using sweep::World;

class Buttons : public ModuleButtons {
public:
    std::array<std::string, kModuleButtons> captions{};
    int hiddenFrom = kModuleButtons;
    void setButtonCaption(int index, const std::string& caption) override {
        if (index < 0 || index >= kModuleButtons) throw ProgramError::of(errnum::NoSuchControl);
        captions[static_cast<std::size_t>(index)] = caption;
    }
    void hideFrom(int first) override { hiddenFrom = first; }
};

struct Screen {
    Buttons buttons;
    DrillState d;
};
Screen& screen(World& w) {
    if (!w.extra) w.extra = std::make_shared<Screen>();
    return *static_cast<Screen*>(w.extra.get());
}

void writeModules(World& w) { writeFile(w.dir / "content/modules.txt", "Arithmetic\r\nencrypt\r\nGrammar\r\n"); }

std::string moduleState(World& w) {
    Screen& s = screen(w);
    std::string out = w.m.s.username + "|" + (w.m.s.encrypted ? "enc" : "plain") + w.m.s.unitext;
    for (int i = 0; i < 3; ++i) out += "|" + w.m.s.modulenames[i] + "=" + s.buttons.captions[i];
    return out + "|hidden from " + std::to_string(s.buttons.hiddenFrom);
}

void runInit(World& w) { initModuleScreen(w.m, screen(w).buttons); }

// Where skipped steps lead the module screen's Init to its unexpected box and the end: a
// button per pair of skipped steps until there is no 25th (340); a user file that cannot be
// opened because the skipped folder was never made (76); a skipped look-up that makes the
// existing data folder again (58); a skipped end test at the real end of a file (62).
const std::vector<sweep::Box> kInitFollowUps{
    sweep::unexpectedBox(506, errnum::NoSuchControl), sweep::unexpectedBox(506, errnum::PathNotFound),
    sweep::unexpectedBox(506, errnum::FileAlreadyExists), sweep::unexpectedBox(506, errnum::InputPastEnd)};

// Every box of the identification: skipped look-ups and reads may bring any of them.
bool identificationBox(const std::string& text) {
    return text == kNoDataText || text == kNamePrompt || text == kOverwriteText || text == kOtherDiskText ||
           (text.rfind("Welcome ", 0) == 0 && text.size() >= 20 &&
            text.compare(text.size() - 20, 20, ". Is this your name?") == 0);
}

// Answers the identification's boxes: the welcome with `welcome`, the overwrite with Yes,
// the other disk with Cancel (which ends), the name box with Ann.
auto answerIdentification(BoxAnswer welcome) {
    return [welcome](World& w, const FakeBoxes::Shown& shown) {
        if (shown.kind == FakeBoxes::Kind::Input) w.boxes.answerInput("Ann");
        else if (shown.text == kOverwriteText) w.boxes.answer(BoxAnswer::Yes);
        else if (shown.text == kOtherDiskText) w.boxes.answer(BoxAnswer::Cancel);
        else if (shown.buttons == BoxButtons::YesNo) w.boxes.answer(welcome);
    };
}

// The new learner's file, which a skipped look-up writes over a returning learner's.
const std::string kNewUserFile = "Ann\r\n 15 \r\n";

// The module screen's Init, which every identification case and the module list run.
Procedure moduleScreenInit(const char* name) {
    Procedure p;
    p.name = name;
    p.reaction = sweep::guarded(505, 506);
    p.followUps = kInitFollowUps;
    p.kinds = {{"user.txt", Kind::Replaced}};
    p.run = runInit;
    p.state = moduleState;
    return p;
}

Procedure newLearner() {
    Procedure p = moduleScreenInit("identification, new learner");
    p.prepare = writeModules;
    p.ownBox = identificationBox;
    p.answer = answerIdentification(BoxAnswer::Yes);
    return p;
}

Procedure overwrite() {
    Procedure p = moduleScreenInit("identification, overwrite");
    p.deletesFirst = true;
    p.prepare = [](World& w) {
        writeModules(w);
        makeFolder(w.dir / "data/keep");
        writeFile(w.data("user.txt"), "Bob\r\n 5 \r\n");
        writeFile(w.data("GrammarUnit 1.skp"), " 3 \r\n");
        writeFile(w.data("record.txt"), "Bob-Fri-06-15-2007-14:03:22-Grammar-Unit 1-12-3.33-.67-0-1.5\r\n");
        writeFile(w.data("keep/notes.txt"), "stays\r\n");
    };
    p.ownBox = identificationBox;
    p.answer = answerIdentification(BoxAnswer::No);
    return p;
}

// A returning learner's data folder with the module list.
void writeReturningLearner(World& w) {
    writeModules(w);
    makeFolder(w.dir / "data");
    writeFile(w.data("user.txt"), "Ann\r\n 5 \r\n");
}

Procedure returningLearner() {
    Procedure p = moduleScreenInit("identification, returning learner");
    p.prepare = writeReturningLearner;
    p.alternatives = {{"user.txt", {kNewUserFile}}};
    p.ownBox = identificationBox;
    p.answer = answerIdentification(BoxAnswer::Yes);
    return p;
}

Procedure moduleList() {
    Procedure p = moduleScreenInit("module list");
    p.prepare = [](World& w) {
        writeReturningLearner(w);
        w.m.s.username = "Ann";
    };
    return p;
}

void chooseUnit(World& w) {
    w.m.s.modulenames[1] = "Grammar";
    w.m.s.modulenum = 1;
    w.m.s.unitnames[3] = "Unit 1";
    w.m.s.unitnum = 3;
    makeFolder(w.dir / "data");
}

Procedure readRemovalList() {
    Procedure p;
    p.name = "removal list read";
    p.reaction = sweep::guarded(507, 508);
    // A skipped end test at the real end reads past it.
    p.followUps = {sweep::unexpectedBox(508, errnum::InputPastEnd)};
    p.prepare = [](World& w) {
        chooseUnit(w);
        writeFile(w.data("GrammarUnit 1.skp"), " 4 \r\n 0 \r\n 9 \r\n");
        screen(w).d.framecount = 20;
    };
    p.run = [](World& w) { loadremoved(w.m, screen(w).d); };
    p.state = [](World& w) {
        DrillState& d = screen(w).d;
        std::string out = std::to_string(d.removedcount) + ":";
        for (int i = 1; i <= d.removedcount; ++i) out += " " + std::to_string(d.removed[static_cast<std::size_t>(i)]);
        return out;
    };
    return p;
}

Procedure appendRemovalList() {
    Procedure p;
    p.name = "removal list append";
    // The append never ends the run: every failure asks for the disk.
    p.reaction = [](const std::string&, int) { return sweep::diskBox(507); };
    p.kinds = {{"GrammarUnit 1.skp", Kind::Appended}};
    p.prepare = [](World& w) {
        chooseUnit(w);
        writeFile(w.data("GrammarUnit 1.skp"), " 4 \r\n");
    };
    p.run = [](World& w) {
        appendremoved(w.m, 7);
        appendremoved(w.m, 12);
    };
    return p;
}

const std::string kOldRecord = "Bob-Thu-06-14-2007-09:00:00-Grammar-Unit 1-3-1-0-0-2\r\n";

Procedure writeRecord() {
    Procedure p;
    p.name = "record write";
    p.reaction = sweep::guarded(500, 501);
    p.kinds = {{"record.txt", Kind::Appended}, {"record.enc", Kind::Appended}};
    p.prepare = [](World& w) {
        chooseUnit(w);
        writeFile(w.data("record.txt"), kOldRecord);
        writeFile(w.data("record.enc"), encryptline(kOldRecord.substr(0, kOldRecord.size() - 2), "VTR") + "\r\n");
        w.m.s.username = "Ann";
        w.m.s.elapsed = 90;
        w.m.s.numright = 5;
        w.m.s.numwrong = 1;
        w.m.s.framesleft = 12;
        w.clock.time = {2007, 6, 15, 14, 3, 22, 5};
    };
    p.run = [](World& w) { writerecord(w.m); };
    return p;
}

const std::string kOldFrames = "2007-06-14\t09:00:00\tGrammar\tUnit 1\tT\t2\t0000abcd\tW\t900\t100\r\n";

Procedure writeFrameLog() {
    Procedure p;
    p.name = "frame log write";
    p.reaction = sweep::guarded(500, 501);
    p.kinds = {{"frames.txt", Kind::Appended}};
    p.prepare = [](World& w) {
        chooseUnit(w);
        writeFile(w.data("frames.txt"), kOldFrames);
    };
    p.run = [](World& w) {
        std::vector<FrameLine> lines;
        for (int frame : {1, 3, 2}) {
            FrameLine line;
            line.date = "2007-06-15";
            line.time = "14:03:22";
            line.module = "Grammar";
            line.unit = "Unit 1";
            line.frame = frame;
            line.fingerprint = 0x1234abcdu + static_cast<std::uint32_t>(frame);
            line.mark = frame == 3 ? FrameMark::Wrong : FrameMark::Right;
            line.answerMs = 1000LL * frame;
            line.markMs = 10LL * frame;
            lines.push_back(line);
        }
        writeframes(w.m, lines);
    };
    return p;
}

// The disk taken out right after the switch line was read, every box cancelled: each pair of
// cancels adds an empty button, so the list comes to its end at the 25th instead of reading
// the switch line again for ever.
TEST(FaultSweepFinds, SkippedReadsAfterTheSwitchLineEndTheModuleList) {
    World w;
    writeFile(w.dir / "content/modules.txt", "Arithmetic\r\nencrypt\r\nGrammar\r\n");
    makeFolder(w.dir / "data");
    w.m.s.username = "Ann";
    FaultyDisk::Fault f;
    f.fromCall = 6;  // open, two end tests and two reads ran: the switch line is the last read
    f.times = -1;
    w.disk.fail(f);
    w.boxes.onShow([&](const FakeBoxes::Shown& b) {
        if (b.buttons == BoxButtons::OkCancel) w.boxes.answer(BoxAnswer::Cancel);
        if (w.boxes.shown().size() > 200) throw std::runtime_error("the list does not end");
    });
    EXPECT_THROW(runInit(w), ProgramEnded);
    EXPECT_EQ(w.boxes.last().text, "Error #506-Unexpected error # 340 occured: No such element in the control set");
    EXPECT_EQ(w.m.s.modulenames[0], "Arithmetic");
    for (int i = 1; i < 24; ++i) EXPECT_EQ(w.m.s.modulenames[static_cast<std::size_t>(i)], "") << i;
    EXPECT_TRUE(w.m.s.encrypted);
}

// A procedure that fails after opening a replacement leaves it open; the next replacement of
// the same file drops it, so neither that one's close nor a later close-all sees it again.
TEST(FaultSweepFinds, AReplacementLeftOpenIsDroppedByTheNextOne) {
    TempFolder dir;
    PosixDisk disk;
    std::string path = dir / "user.txt";
    writeFile(path, "Ann\r\n 15 \r\n");
    int stale = disk.open(path, OpenMode::Output);
    disk.writeLine(stale, "Ann");  // and then the procedure failed
    int fresh = disk.open(path, OpenMode::Output);
    disk.writeLine(fresh, "Ann");
    disk.writeLine(fresh, " 5 ");
    disk.close(fresh);
    EXPECT_NO_THROW(disk.closeAll());
    EXPECT_EQ(readFile(path), "Ann\r\n 5 \r\n");
    EXPECT_TRUE(replacementsIn(dir.path()).empty());
    try {
        disk.writeLine(stale, "late");
        ADD_FAILURE() << "the dropped file is still open";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), errnum::BadFileNameOrNumber);
    }
}

// A replacement that lost a line to a full disk and was left open by its procedure: a later
// close-all drops it and the file stays as it was; a close by the procedure itself keeps
// what got through.
TEST(FaultSweepFinds, ACloseAllDropsAReplacementThatLostALine) {
    TempFolder dir;
    PosixDisk disk;
    std::string path = dir / "user.txt";
    writeFile(path, "Ann\r\n 15 \r\n");
    int file = disk.open(path, OpenMode::Output);
    disk.writeLine(file, "Ann");
    {
        FileSizeLimit full(7);
        EXPECT_THROW(disk.writeLine(file, " 5 "), ProgramError);
    }
    EXPECT_NO_THROW(disk.closeAll());
    EXPECT_EQ(readFile(path), "Ann\r\n 15 \r\n");
    EXPECT_TRUE(replacementsIn(dir.path()).empty());
}

std::string firstFew(const std::vector<std::string>& failures) {
    std::string out;
    for (std::size_t i = 0; i < failures.size() && i < 15; ++i) out += failures[i] + "\n";
    return out;
}

class FaultSweep : public ::testing::TestWithParam<Procedure (*)()> {};

TEST_P(FaultSweep, EveryFaultGivesItsBoxAndLeavesWholeFiles) {
    Procedure p = GetParam()();
    sweep::Figures figures;
    auto failures = sweep::sweepAll(p, figures);
    EXPECT_GT(figures.operations, 0);
    EXPECT_GT(figures.faults, figures.cases / 2) << "the sweep injected too few faults";
    EXPECT_TRUE(failures.empty()) << failures.size() << " failing cases, the first:\n" << firstFew(failures);
}

// The same with the failure inside the real disk's own steps: a write cut short, a sync, a
// rename, the making of a folder, an open or a read failing in the kernel.
TEST_P(FaultSweep, EveryFaultInsideTheDiskGivesItsBoxAndLeavesWholeFiles) {
    Procedure p = GetParam()();
    sweep::Figures figures;
    auto failures = sweep::sweepAll(p, figures, {}, true);
    EXPECT_GT(figures.operations, 0);
    EXPECT_GT(figures.faults, figures.cases / 2) << "the sweep injected too few faults";
    EXPECT_TRUE(failures.empty()) << failures.size() << " failing cases, the first:\n" << firstFew(failures);
}

INSTANTIATE_TEST_SUITE_P(Procedures, FaultSweep,
                         ::testing::Values(&newLearner, &overwrite, &returningLearner, &moduleList, &readRemovalList,
                                           &appendRemovalList, &writeRecord, &writeFrameLog),
                         [](const auto& procedure) { return testNameOf(procedure.param().name); });

// The sweep must be able to fail: a user file written in place is caught torn.
TEST(FaultSweepChecker, FindsAUserFileTornByAWriterThatTruncatesInPlace) {
    for (auto make : {&newLearner, &overwrite}) {
        Procedure p = make();
        SCOPED_TRACE(p.name);
        sweep::Figures figures;
        auto failures = sweep::sweepAll(p, figures, sweep::truncatingWriter());
        bool torn = false;
        for (const auto& f : failures) torn = torn || f.find("user.txt torn") != std::string::npos;
        EXPECT_TRUE(torn) << firstFew(failures);
    }
}

// Each check of the sweep finds, on a deliberately faulty disk, what it is there for; and only
// in the cases that are there for it.
struct FaultyCase {
    const char* what;
    Procedure (*procedure)();
    sweep::Variant variant;
    bool inside;         // the system calls swept, rather than the disk's operations
    const char* finds;   // in the failure of some case
    const char* onlyIn;  // every failing case's description holds one of these, separated by '|'
};

bool holdsOneOf(const std::string& text, const std::string& choices) {
    std::size_t at = 0;
    while (at <= choices.size()) {
        std::size_t bar = choices.find('|', at);
        std::string choice = choices.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        if (text.find(choice) != std::string::npos) return true;
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    return false;
}

TEST(FaultSweepChecker, EachCheckFindsItsFaultyDisk) {
    const FaultyCase cases[] = {
        {"a user file without the line whose write was cancelled: old or new, whole",
         &newLearner,
         {variant::disk<variant::LineSkippingWriter>(), {}, {}},
         false,
         "user.txt torn",
         "Cancel|for ever, OK"},
        {"the new file of a failed replacement left behind: the new files count",
         &newLearner,
         {{}, variant::calls<variant::LeavesNewFiles>(), {}},
         true,
         "left behind: .user.txt.",
         "write |fsync |rename "},
        {"a replacement written through a link in data: the marker outside",
         &overwrite,
         {{}, variant::calls<variant::FixedNewFileName>(), {}},
         false,
         "the marker changed",
         "op "},
        {"errors the disk gives called a missing disk: 53, 58, 67, 75, 76 injected",
         &moduleList,
         {{}, {}, variant::disk<variant::LumpingErrors>()},
         false,
         "no box for the fault",
         "error 53|error 58|error 67|error 75|error 76"},
        {"a failed sync taken for success: faults inside the disk",
         &writeRecord,
         {{}, variant::calls<variant::IgnoresSyncErrors>(), {}},
         true,
         "no box for the fault",
         "fdatasync |fsync "},
    };
    for (const FaultyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Procedure p = c.procedure();
        sweep::Figures figures;
        auto failures = sweep::sweepAll(p, figures, c.variant, c.inside);
        bool found = false;
        for (const auto& f : failures) {
            found = found || f.find(c.finds) != std::string::npos;
            EXPECT_TRUE(holdsOneOf(f.substr(0, f.find(": ")), c.onlyIn)) << f;
        }
        EXPECT_TRUE(found) << firstFew(failures);
    }
}

TEST(FaultSweepChecker, LinesAreWholeAndInOrder) {
    EXPECT_TRUE(sweep::wholeLineSubsequence("a\r\nc\r\n", "a\r\nb\r\nc\r\n"));
    EXPECT_TRUE(sweep::wholeLineSubsequence("", "a\r\n"));
    EXPECT_FALSE(sweep::wholeLineSubsequence("c\r\na\r\n", "a\r\nb\r\nc\r\n"));
    EXPECT_FALSE(sweep::wholeLineSubsequence("a\r\nb", "a\r\nb\r\n"));
    EXPECT_FALSE(sweep::wholeLineSubsequence("a\r\nx\r\n", "a\r\nb\r\n"));
}

}  // namespace
