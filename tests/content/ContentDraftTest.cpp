// The content window's draft without widgets: opening and saving keep the teacher's files, every
// edit undone gives the bytes back, and the problems are the check's.
#include <gtest/gtest.h>

#include <functional>

#include "ContentWorld.h"
#include "core/Settings.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentCheck.h"
#include "tools/content/ContentTool.h"
#include "tools/content/DraftEdits.h"
#include "tools/content/DraftProblems.h"
#include "tools/content/DraftSave.h"
#include "tools/content/FolderChange.h"

namespace {

const std::string kKey = cipherKeySetting();

struct Opened {
    ContentDraft draft;
    DraftOrigins origins;
};

Opened open(Disk& disk, const std::string& folder) {
    OpenedFolder o = openContentFolder(disk, folder, kKey);
    return {o.draft, o.origins};
}

// Saves and gives the origins after; the paths written in `written`.
SavePlan saved(Disk& disk, Opened& o) {
    SavePlan plan = planSave(disk, o.draft, o.origins, kKey);
    plan.change.apply(disk);
    o.origins = plan.after;
    return plan;
}

void writeUnitFolder(const std::string& root, const std::string& unitBytes,
                     const std::string& listBytes = "Words\r\n") {
    makeFolder(root + "/Lang");
    writeFile(root + "/modules.txt", "Lang\r\n");
    writeFile(root + "/Lang/units.txt", listBytes);
    writeFile(root + "/Lang/Words.txt", unitBytes);
}

TEST(ContentDraft, OpenAndSaveOfEverySampleWritesNothing) {
    for (const char* sample : {"plain", "encrypted"}) {
        SCOPED_TRACE(sample);
        TempFolder t;
        copyFolder(std::string(VANTARO_SAMPLE) + "/" + sample, t / "c");
        const Snapshot before = snapshot(t / "c");
        PosixDisk disk;
        Opened o = open(disk, t / "c");
        ASSERT_FALSE(o.draft.modules.empty());
        const SavePlan plan = saved(disk, o);
        EXPECT_TRUE(plan.empty());
        EXPECT_EQ(snapshot(t / "c"), before);
    }
}

TEST(ContentDraft, EditingOneFrameRewritesItsUnitFileAlone) {
    for (const char* sample : {"plain", "encrypted"}) {
        SCOPED_TRACE(sample);
        TempFolder t;
        copyFolder(std::string(VANTARO_SAMPLE) + "/" + sample, t / "c");
        const Snapshot before = snapshot(t / "c");
        PosixDisk disk;
        Opened o = open(disk, t / "c");
        const std::string path = unitFilePathOf(o.draft, o.draft.modules[0], *o.draft.modules[0].units[0]);
        o.draft = edits::setCell(o.draft, 0, 0, 0, 1, "a new answer\nin two lines");
        const SavePlan plan = saved(disk, o);
        ASSERT_EQ(plan.written, std::vector<std::string>{path});
        Snapshot after = snapshot(t / "c");
        const std::string rel = path.substr((t / "c/").size());
        EXPECT_NE(after[rel], before.at(rel));
        after[rel] = before.at(rel);
        EXPECT_EQ(after, before);
        // Read again, the edit is there, and the check finds what it found before.
        Opened again = open(disk, t / "c");
        EXPECT_EQ(again.draft.modules[0].units[0]->text.frames[0].answer,
                  (std::vector<std::string>{"a new answer", "in two lines"}));
        EXPECT_EQ(checkContent(disk, kKey, t / "c").errors(), 0);
    }
}

TEST(ContentDraft, AFileKeepsItsCodeAndMarkUnlessANewCharacterDoesNotFit) {
    struct Case {
        const char* name;
        std::string bytes;     // of the unit file
        std::string answer;    // written into frame 1's answer (UTF-8)
        std::string expected;  // the unit file after Save
        bool becameUtf8;
    };
    const std::string head = "10\r\nid\r\n";
    const std::vector<Case> cases = {
        {"Windows-1252 stays", head + "caf\xE9\r\nans\r\nx\r\nid\r\n", "\xC3\xA9t\xC3\xA9",
         head + "caf\xE9\r\nans\r\n\xE9t\xE9\r\nid\r\n", false},
        {"Windows-1252 becomes UTF-8", head + "caf\xE9\r\nans\r\nx\r\nid\r\n", "\xE2\x82\xAC \xCE\xB1",
         head + "caf\xC3\xA9\r\nans\r\n\xE2\x82\xAC \xCE\xB1\r\nid\r\n", true},
        {"UTF-8 stays UTF-8", head + "caf\xC3\xA9\r\nans\r\nx\r\nid\r\n", "\xC3\xA9t\xC3\xA9",
         head + "caf\xC3\xA9\r\nans\r\n\xC3\xA9t\xC3\xA9\r\nid\r\n", false},
        {"the byte-order mark stays", "\xEF\xBB\xBF" + head + "caf\xC3\xA9\r\nans\r\nx\r\nid\r\n", "y",
         "\xEF\xBB\xBF" + head + "caf\xC3\xA9\r\nans\r\ny\r\nid\r\n", false},
        {"ASCII takes Windows-1252", head + "cat\r\nans\r\nx\r\nid\r\n", "\xC3\xA9",
         head + "cat\r\nans\r\n\xE9\r\nid\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        writeUnitFolder(t.path(), c.bytes);
        PosixDisk disk;
        Opened o = open(disk, t.path());
        EXPECT_TRUE(planSave(disk, o.draft, o.origins, kKey).empty());
        o.draft = edits::setCell(o.draft, 0, 0, 0, 1, c.answer);
        const SavePlan plan = saved(disk, o);
        EXPECT_EQ(readFile(t / "Lang/Words.txt"), c.expected);
        EXPECT_EQ(!plan.becameUtf8.empty(), c.becameUtf8);
        EXPECT_EQ(readFile(t / "Lang/units.txt"), "Words\r\n");
    }
}

TEST(ContentDraft, AnEncipheredFolderOpensDecipheredAndSavesEnciphered) {
    TempFolder t;
    copyFolder(std::string(VANTARO_SAMPLE) + "/encrypted", t / "c");
    PosixDisk disk;
    Opened o = open(disk, t / "c");
    ASSERT_TRUE(o.draft.encrypted);
    const std::string question = cellText(o.draft.modules[0].units[0]->text.frames[0].question);
    Opened plain = open(disk, std::string(VANTARO_SAMPLE) + "/plain");
    EXPECT_EQ(question, cellText(plain.draft.modules[0].units[0]->text.frames[0].question));

    o.draft = edits::setCell(o.draft, 0, 0, 0, 0, "What is 2 + 2?");
    saved(disk, o);
    const std::string path = unitFilePathOf(o.draft, o.draft.modules[0], *o.draft.modules[0].units[0]);
    EXPECT_EQ(path.substr(path.size() - 4), ".enc");
    EXPECT_EQ(readFile(path).find("What is"), std::string::npos);
    Opened again = open(disk, t / "c");
    EXPECT_EQ(again.draft.modules[0].units[0]->text.frames[0].question, std::vector<std::string>{"What is 2 + 2?"});
    EXPECT_EQ(checkContent(disk, kKey, t / "c").errors(), 0);

    // Stored as plain text and back: the files of the plain sample again, then those of the
    // enciphered one, byte for byte.
    TempFolder u;
    copyFolder(std::string(VANTARO_SAMPLE) + "/encrypted", u / "c");
    Opened round = open(disk, u / "c");
    round.draft = edits::setEncrypted(round.draft, false);
    saved(disk, round);
    Snapshot plainNow = snapshot(u / "c");
    Snapshot plainSample = snapshot(std::string(VANTARO_SAMPLE) + "/plain");
    for (const auto& [rel, bytes] : plainSample)
        if (bytes != "dir") {
            EXPECT_EQ(plainNow[rel], bytes) << rel;
        }
    round.draft = edits::setEncrypted(round.draft, true);
    saved(disk, round);
    Snapshot encNow = snapshot(u / "c");
    for (const auto& [rel, bytes] : snapshot(std::string(VANTARO_SAMPLE) + "/encrypted"))
        if (bytes != "dir") {
            EXPECT_EQ(encNow[rel], bytes) << rel;
        }
}

TEST(ContentDraft, ALineTheCipherCannotTakeIsAProblemBeforeSaving) {
    TempFolder t;
    copyFolder(std::string(VANTARO_SAMPLE) + "/encrypted", t / "c");
    const Snapshot before = snapshot(t / "c");
    PosixDisk disk;
    Opened o = open(disk, t / "c");
    o.draft = edits::setCell(o.draft, 0, 0, 1, 1, std::string(40000, 'x'));
    const DraftReport report = draftProblems(disk, o.draft, o.origins, kKey);
    ASSERT_TRUE(report.saveBlocked());
    bool found = false;
    for (const auto& p : report.problems)
        if (p.blocksSave && p.problem.what.find("cannot be enciphered") != std::string::npos) {
            found = true;
            EXPECT_EQ(p.place.kind, DraftPlace::Kind::Cell);
            EXPECT_EQ(p.place.frame, 1);
            EXPECT_EQ(p.place.column, 1);
        }
    EXPECT_TRUE(found);
    EXPECT_THROW(planSave(disk, o.draft, o.origins, kKey), ProgramError);
    EXPECT_EQ(snapshot(t / "c"), before);
}

// Every kind of edit, and its undo (the draft before it) writes the bytes back as they were.
TEST(ContentDraft, EveryEditUndoneGivesTheFilesBack) {
    using Edit = std::function<ContentDraft(const ContentDraft&)>;
    const std::vector<std::pair<const char*, Edit>> table = {
        {"add module", [](const ContentDraft& d) { return edits::addUnit(edits::addModule(d, 1, "New"), 1, 0, "U"); }},
        {"rename module", [](const ContentDraft& d) { return edits::renameModule(d, 0, "Sums"); }},
        {"remove module", [](const ContentDraft& d) { return edits::removeModule(d, 0); }},
        {"move module", [](const ContentDraft& d) { return edits::moveModule(d, 0, 2); }},
        {"add unit", [](const ContentDraft& d) { return edits::addUnit(d, 0, 0, "Fresh"); }},
        {"rename unit", [](const ContentDraft& d) { return edits::renameUnit(d, 0, 0, "Renamed"); }},
        {"remove unit", [](const ContentDraft& d) { return edits::removeUnit(d, 0, 0); }},
        {"move unit", [](const ContentDraft& d) { return edits::moveUnit(d, 0, 0, 1); }},
        {"aim", [](const ContentDraft& d) { return edits::setAim(d, 0, 0, "25 a minute"); }},
        {"switches", [](const ContentDraft& d) { return edits::setSwitches(d, 0, 0, true, true); }},
        {"cell", [](const ContentDraft& d) { return edits::setCell(d, 0, 0, 0, 0, "changed"); }},
        {"insert frames",
         [](const ContentDraft& d) {
             return edits::insertFrames(d, 0, 0, 1, {UnitFrame{{"q"}, {"a"}}});
         }},
        {"remove frames", [](const ContentDraft& d) { return edits::removeFrames(d, 0, 0, 0, 2); }},
        {"move frames", [](const ContentDraft& d) { return edits::moveFrames(d, 0, 0, 0, 1, 2); }},
        {"encipher", [](const ContentDraft& d) { return edits::setEncrypted(d, true); }},
    };
    for (const auto& [name, edit] : table) {
        SCOPED_TRACE(name);
        TempFolder t;
        copyFolder(std::string(VANTARO_SAMPLE) + "/plain", t / "c");
        const Snapshot before = snapshot(t / "c");
        PosixDisk disk;
        Opened o = open(disk, t / "c");
        const ContentDraft original = o.draft;
        o.draft = edit(original);
        const SavePlan plan = saved(disk, o);
        EXPECT_FALSE(plan.empty());
        EXPECT_EQ(checkContent(disk, kKey, t / "c").errors(), 0);
        o.draft = original;  // the undo
        saved(disk, o);
        Snapshot after = snapshot(t / "c");
        // A module folder made by an edit stays, empty: the disk has no way to remove one.
        for (auto it = after.begin(); it != after.end();)
            it = (it->second == "dir" && !before.count(it->first)) ? after.erase(it) : std::next(it);
        EXPECT_EQ(after, before);
        EXPECT_TRUE(planSave(disk, o.draft, o.origins, kKey).empty());
    }
}

TEST(ContentDraft, TheProblemsAreTheChecksOnTheSavedFiles) {
    TempFolder t;
    copyFolder(std::string(VANTARO_SAMPLE) + "/plain", t / "c");
    PosixDisk disk;
    Opened o = open(disk, t / "c");
    // An answer of 15 lines, an aim without a number, a frame more than a unit holds is too much
    // to make here; what check says of the saved folder must be what the draft says before.
    std::string longAnswer;
    for (int i = 0; i < 15; ++i) longAnswer += (i ? "\n" : "") + std::string("line");
    o.draft = edits::setCell(o.draft, 0, 0, 1, 1, longAnswer);
    o.draft = edits::setAim(o.draft, 0, 1, "fast");
    o.draft = edits::addUnit(o.draft, 1, 0, "Empty");
    const DraftReport report = draftProblems(disk, o.draft, o.origins, kKey);
    EXPECT_FALSE(report.saveBlocked());
    saved(disk, o);
    const CheckReport check = checkContent(disk, kKey, t / "c");
    ASSERT_GT(check.problems.size(), 0u);
    EXPECT_EQ(reportText(report.check), reportText(check));
    ASSERT_EQ(report.problems.size(), check.problems.size());
    // The answer's problem goes to its frame and cell.
    for (const auto& p : report.problems)
        if (p.problem.file == unitFilePathOf(o.draft, o.draft.modules[0], *o.draft.modules[0].units[0]) &&
            p.place.kind == DraftPlace::Kind::Cell) {
            EXPECT_EQ(p.place.frame, 1);
            EXPECT_EQ(p.place.column, 1);
        }
}

TEST(ContentDraft, NamesThatCannotBeUsedAreProblemsAndSaveRefusesThem) {
    TempFolder t;
    copyFolder(std::string(VANTARO_SAMPLE) + "/plain", t / "c");
    const Snapshot before = snapshot(t / "c");
    PosixDisk disk;
    Opened o = open(disk, t / "c");
    // The second unit's name: "Concision" is the first's.
    for (const char* name : {"../outside", "units", " blank", "", "Concision", "concision"}) {
        SCOPED_TRACE(name);
        const ContentDraft d = edits::renameUnit(o.draft, 0, 1, name);
        const DraftReport report = draftProblems(disk, d, o.origins, kKey);
        ASSERT_TRUE(report.saveBlocked());
        EXPECT_EQ(report.problems.front().place.kind, DraftPlace::Kind::Unit);
        EXPECT_EQ(report.problems.front().place.unit, 1);
        if (std::string(name) != "concision") {
            EXPECT_THROW(planSave(disk, d, o.origins, kKey), ProgramError);
        }
    }
    // A 25th module is the check's error at its line of the list.
    ContentDraft many = o.draft;
    for (int i = static_cast<int>(many.modules.size()); i < 25; ++i) {
        many = edits::addModule(many, i, "M" + std::to_string(i));
        many = edits::addUnit(many, i, 0, "U");
    }
    const DraftReport report = draftProblems(disk, many, o.origins, kKey);
    bool listed = false;
    for (const auto& p : report.problems)
        listed = listed || (p.place.kind == DraftPlace::Kind::Module && p.place.module == 24);
    EXPECT_TRUE(listed);
    EXPECT_EQ(snapshot(t / "c"), before);
}

TEST(ContentDraft, AFileChangedUnderneathIsNamedBeforeSave) {
    TempFolder t;
    copyFolder(std::string(VANTARO_SAMPLE) + "/plain", t / "c");
    PosixDisk disk;
    Opened o = open(disk, t / "c");
    const std::string path = unitFilePathOf(o.draft, o.draft.modules[0], *o.draft.modules[0].units[0]);
    writeFile(path, readFile(path) + "");
    writeFile(path, "5\r\nid\r\nq\r\nans\r\na\r\nid\r\n");
    o.draft = edits::setCell(o.draft, 0, 0, 0, 1, "mine");
    const SavePlan plan = planSave(disk, o.draft, o.origins, kKey);
    EXPECT_EQ(plan.changedOnDisk, std::vector<std::string>{path});
    // An untouched file changed underneath is left alone.
    Opened other = open(disk, t / "c");
    writeFile(path, "6\r\nid\r\n");
    other.draft = edits::setAim(other.draft, 0, 1, "9");
    EXPECT_TRUE(planSave(disk, other.draft, other.origins, kKey).changedOnDisk.empty());
}

TEST(ContentDraft, AFaultAtEveryDiskStepOfASaveLeavesEveryFileOldOrNew) {
    TempFolder t;
    copyFolder(std::string(VANTARO_SAMPLE) + "/plain", t / "c");
    const Snapshot before = snapshot(t / "c");
    PosixDisk real;
    Opened o = open(real, t / "c");
    ContentDraft d = edits::setCell(o.draft, 0, 0, 0, 1, "new");
    d = edits::renameUnit(d, 1, 0, "Moved");
    d = edits::addUnit(d, 2, 0, "Added");
    // How many steps a save takes, then a fault at each of them.
    FaultyDisk counting(real);
    {
        TempFolder u;
        copyFolder(t / "c", u / "c");
        Opened ou = open(real, u / "c");
        SavePlan plan =
            planSave(counting,
                     edits::addUnit(edits::renameUnit(edits::setCell(ou.draft, 0, 0, 0, 1, "new"), 1, 0, "Moved"), 2, 0,
                                    "Added"),
                     ou.origins, kKey);
        const int planning = counting.callCount();
        plan.change.apply(counting);
        ASSERT_GT(counting.callCount(), planning);
    }
    const int steps = counting.callCount();
    int faults = 0;
    for (int call = 1; call <= steps; ++call) {
        SCOPED_TRACE(call);
        bool failed = false;
        {
            // The disk's end drops what a replacement cut short left, as the program's does.
            PosixDisk below;
            FaultyDisk disk(below);
            disk.fail({std::nullopt, "", call, 71, 1, 0});
            try {
                SavePlan plan = planSave(disk, d, o.origins, kKey);
                plan.change.apply(disk);
            } catch (const ProgramError&) {
                failed = true;
                ++faults;
            }
        }
        Snapshot now = snapshot(t / "c");
        for (auto it = now.begin(); it != now.end();)
            it = (it->second == "dir" && !before.count(it->first)) ? now.erase(it) : std::next(it);
        if (failed) {
            EXPECT_EQ(now, before);
        }
        // The folder as it was for the next step, also when the save went through.
        std::filesystem::remove_all(t / "c");
        copyFolder(std::string(VANTARO_SAMPLE) + "/plain", t / "c");
    }
    EXPECT_GT(faults, 5);
}

TEST(ContentDraft, ANewFolderMadeFromNothingChecksClean) {
    TempFolder t;
    PosixDisk disk;
    ContentDraft d;
    d.folder = t / "new";
    d = edits::addModule(d, 0, "Words");
    d = edits::addUnit(d, 0, 0, "One");
    d = edits::addUnit(d, 0, 1, "Two");
    d = edits::insertFrames(d, 0, 0, 0, {UnitFrame{{"dog"}, {"Hund"}}, UnitFrame{{"cat"}, {"Katze"}}});
    d = edits::insertFrames(d, 0, 1, 0, {UnitFrame{{"red"}, {"rot"}}});
    Opened o{d, {}};
    EXPECT_TRUE(draftProblems(disk, o.draft, o.origins, kKey).check.errors() == 0);
    saved(disk, o);
    EXPECT_EQ(readFile(t / "new/modules.txt"), "Words\r\n");
    EXPECT_EQ(readFile(t / "new/Words/units.txt"), "One\r\nTwo\r\n");
    EXPECT_EQ(readFile(t / "new/Words/One.txt"),
              "0\r\nid\r\ndog\r\nans\r\nHund\r\nid\r\ncat\r\nans\r\nKatze\r\nid\r\n");
    const CheckReport check = checkContent(disk, kKey, t / "new");
    EXPECT_EQ(check.errors(), 0) << reportText(check);
    EXPECT_EQ(check.frames, 3);
    EXPECT_TRUE(planSave(disk, o.draft, o.origins, kKey).empty());
}

TEST(ContentDraft, FilesWithOtherLineEndsStayAsTheyAreUntilChanged) {
    TempFolder t;
    writeUnitFolder(t.path(), "10\nid\nq\nans\na\nid\n", "Words\n");
    const Snapshot before = snapshot(t.path());
    PosixDisk disk;
    Opened o = open(disk, t.path());
    EXPECT_TRUE(saved(disk, o).empty());
    EXPECT_EQ(snapshot(t.path()), before);
    // A changed file is written whole, with the line ends it had.
    o.draft = edits::setAim(o.draft, 0, 0, "12");
    saved(disk, o);
    EXPECT_EQ(readFile(t / "Lang/Words.txt"), "12\nid\nq\nans\na\nid\n");
    EXPECT_EQ(readFile(t / "Lang/units.txt"), "Words\n");
}

// LF alone in every line stays LF; anything else (CR LF, a mix, lone CRs, no line end at all)
// is written with CR LF, the ends of the content format. A new file takes CR LF.
TEST(ContentDraft, AChangedFileKeepsItsLineEndsByTheStatedRule) {
    struct Case {
        const char* what;
        std::string unit;
        std::string written;
    };
    const Case cases[] = {
        {"LF alone", "10\nid\nq\nans\na\nid\n", "12\nid\nq\nans\na\nid\n"},
        {"LF alone, the last line without one", "10\nid\nq\nans\na\nid", "12\nid\nq\nans\na\nid\n"},
        {"CR LF", "10\r\nid\r\nq\r\nans\r\na\r\nid\r\n", "12\r\nid\r\nq\r\nans\r\na\r\nid\r\n"},
        {"LF and CR LF mixed", "10\nid\r\nq\nans\na\nid\n", "12\r\nid\r\nq\r\nans\r\na\r\nid\r\n"},
        {"LF and a lone CR", "10\nid\rq\nans\na\nid\n", "12\r\nid\r\nq\r\nans\r\na\r\nid\r\n"},
        {"lone CRs", "10\rid\rq\rans\ra\rid\r", "12\r\nid\r\nq\r\nans\r\na\r\nid\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        writeUnitFolder(t.path(), c.unit, "Words\n");
        PosixDisk disk;
        Opened o = open(disk, t.path());
        o.draft = edits::setAim(o.draft, 0, 0, "12");
        o.draft = edits::addUnit(o.draft, 0, 1, "New");
        saved(disk, o);
        EXPECT_EQ(readFile(t / "Lang/Words.txt"), c.written);
        EXPECT_EQ(readFile(t / "Lang/units.txt"), "Words\nNew\n");
        EXPECT_EQ(readFile(t / "Lang/New.txt"), "0\r\nid\r\n");
        // Saved again, the file keeps the ends it has now.
        o.draft = edits::setAim(o.draft, 0, 0, "13");
        saved(disk, o);
        std::string again = c.written;
        again[1] = '3';
        EXPECT_EQ(readFile(t / "Lang/Words.txt"), again);
    }
}

// A fault at any step of a save of LF files, and an undo that fails too (the record left for the
// next run), leaves the files with their LF ends, byte for byte.
TEST(ContentDraft, AFaultDuringASaveOfLfFilesPutsThemBackWithLfEnds) {
    TempFolder t;
    const std::string unit = "10\nid\nq\nans\na\nid\n";
    writeUnitFolder(t.path(), unit, "Words\nOld\n");
    writeFile(t / "Lang/Old.txt", "5\nid\nx\nans\ny\nid\n");
    const Snapshot before = snapshot(t.path());
    PosixDisk real;
    const Opened o = open(real, t.path());
    // The aim changed, a unit removed (its list rewritten): a write and a removal to undo.
    const ContentDraft d = edits::removeUnit(edits::setAim(o.draft, 0, 0, "12"), 0, 1);
    int faults = 0;
    for (int call = 1; call < 80; ++call) {
        SCOPED_TRACE(call);
        bool failed = false;
        for (const bool forEver : {false, true}) {
            {
                PosixDisk below;
                FaultyDisk disk(below);
                disk.fail({std::nullopt, "", forEver ? 0 : call, 71, forEver ? -1 : 1, forEver ? call : 0});
                try {
                    SavePlan plan = planSave(disk, d, o.origins, kKey);
                    plan.change.apply(disk);
                } catch (const ProgramError&) {
                    failed = true;
                }
            }
            if (!failed) break;
            ++faults;
            undoCutOffChange(real, t.path());  // what the next run does first
            EXPECT_EQ(snapshot(t.path()), before) << (forEver ? "failing for ever" : "failing once");
        }
        if (!failed) {
            EXPECT_EQ(readFile(t / "Lang/Words.txt"), "12\nid\nq\nans\na\nid\n");
            EXPECT_EQ(readFile(t / "Lang/units.txt"), "Words\n");
            break;
        }
    }
    EXPECT_GT(faults, 5);
}

TEST(ContentDraft, EditWithoutADisplaySaysWhatItNeeds) {
    PosixDisk disk;
    ToolOutput output;
    EXPECT_EQ(runContentTool({"edit"}, disk, kKey, output), 2);
    EXPECT_NE(output.err.find("edit opens the content window, which needs a display"), std::string::npos);
    EXPECT_NE(contentToolUsage().find("vantaro-content [edit [FOLDER]]"), std::string::npos);
}

TEST(ContentDraft, FramesGoToTheClipboardAsTabSeparatedTextAndBack) {
    const std::vector<UnitFrame> frames = {UnitFrame{{"two", "lines"}, {"a\tb"}}, UnitFrame{{"\"quoted\""}, {}},
                                           UnitFrame{{"=1+1"}, {"caf\xC3\xA9 \xE2\x82\xAC"}}};
    const std::string tsv = framesAsTsv(frames);
    const std::vector<UnitFrame> back = framesOfTsv(tsv);
    ASSERT_EQ(back.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(back[i].question, frames[i].question);
        EXPECT_EQ(back[i].answer, frames[i].answer);
    }
    // As a spreadsheet copies two cells of two rows.
    const auto sheet = framesOfTsv("q1\ta1\r\nq2\ta2\r\n");
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(sheet[1].answer, std::vector<std::string>{"a2"});
}

}  // namespace
