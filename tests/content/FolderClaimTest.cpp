// Each run of the content tool holds its content folder, and first puts right what a run ended
// midway left there: the change it was making undone from its record, and the new files of the
// tool's own replacements removed; nobody else's files are touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FolderLock.h"
#include "tests/content/ContentWorld.h"
#include "tools/content/ContentTool.h"
#include "tools/content/FolderChange.h"

namespace {

using Args = std::vector<std::string>;

const std::string kUnit = crlf({"20 a minute", "id", "q", "ans", "a", "id"});

// SetUp makes a small content that check passes: one module with one unit, each named in its list.
// A result of 1 in a test therefore comes from what the test added.
class FolderClaim : public ::testing::Test {
protected:
    void SetUp() override {
        makeFolder(content());
        writeFile(content() + "/modules.txt", "Grammar\r\n");
        makeFolder(content() + "/Grammar");
        writeFile(content() + "/Grammar/units.txt", "Commas\r\n");
        writeFile(content() + "/Grammar/Commas.txt", kUnit);
    }
    int run(const Args& arguments) {
        // Cleared for each run, so err can be compared whole with what the latest run alone wrote.
        output = {};
        return runContentTool(arguments, disk, "VTR", output);
    }
    std::string content() const { return dir / "content"; }

    TempFolder dir;
    PosixDisk disk;
    ToolOutput output;
};

TEST_F(FolderClaim, AFolderAnotherRunHoldsIsLeftAlone) {
    writeFile(dir / "cards.tsv", "q\ta\r\n");
    // A half-written file of this kind may belong to the run that holds the folder, so a refused
    // run must not clear it away; the snapshot would show it gone.
    writeFile(content() + "/.modules.txt.Ab12Cd.new", "Gram");
    const Snapshot before = snapshot(content());
    FolderLock other;
    ASSERT_EQ(other.take(content()), FolderLock::Result::Taken);
    // check is refused like the other two, since it too undoes and clears up what an ended run
    // left, as the tests below show.
    for (const Args& arguments :
         {Args{"check", content()}, Args{"encrypt", content()},
          Args{"import", dir / "cards.tsv", "--content", content(), "--module", "Grammar", "--unit", "Stops"}}) {
        SCOPED_TRACE(arguments[0]);
        EXPECT_EQ(run(arguments), 1);
        EXPECT_EQ(output.err, content() +
                                  ": error: Another run of vantaro-content is changing this folder; try again when "
                                  "it has finished.\n");
        EXPECT_EQ(snapshot(content()), before);
    }
    other.release();
    EXPECT_EQ(run({"check", content()}), 0);
}

TEST_F(FolderClaim, OnlyTheNewFilesOfTheToolsOwnReplacementsGo) {
    makeFolder(content() + "/data");
    // The shape is a dot, the name of a file the tool writes, a dot, six letters or digits and
    // .new. The undo record's own name begins with a dot, so its replacement begins with two. Both
    // .txt and .enc count for a listed unit, though this content is not enciphered.
    const std::vector<std::string> stale = {
        ".modules.txt.Ab12Cd.new",       "..vantaro-content-undo.txt.Q3x9Zp.new", "Grammar/.units.txt.Zz9Yy8.new",
        "Grammar/.units.enc.Zz9Yy8.new", "Grammar/.Commas.txt.Q3x9Zp.new",        "Grammar/.Commas.enc.000000.new",
    };
    // Each name misses the shape or the place, such as Ab12C with five characters, Ab12Cde with
    // seven, or Ab-2Cd with a hyphen. All must survive with their bytes.
    const std::vector<std::string> others = {
        "data/.user.txt.Ab12Cd.new",       // the drill program's
        "data/.chart.txt.Ab12Cd.new",      // the chart's
        "Grammar/.Notes.txt.Ab12Cd.new",   // no list names a unit Notes
        ".modules.txt.Ab12C.new",          // not the name a replacement has
        ".modules.txt.Ab12Cde.new",        //
        ".modules.txt.Ab-2Cd.new",         //
        "Grammar/.Commas.txt.Q3x9Zp.old",  //
        "Grammar/Commas.txt.Q3x9Zp.new",   // not hidden
        "Other/.units.txt.Ab12Cd.new",     // no module Other
    };
    makeFolder(content() + "/Other");
    for (const auto& name : stale) writeFile(content() + "/" + name, "half");
    for (const auto& name : others) writeFile(content() + "/" + name, "theirs");
    EXPECT_EQ(run({"check", content()}), 0) << output.out;
    // Clearing away such files is silent; undoing a change is what brings a note.
    EXPECT_EQ(output.err, "");
    for (const auto& name : stale) EXPECT_FALSE(pathExists(content() + "/" + name)) << name;
    for (const auto& name : others) EXPECT_EQ(readFile(content() + "/" + name), "theirs") << name;
    EXPECT_EQ(readFile(content() + "/Grammar/Commas.txt"), kUnit);
}

// The record of a change cut off: undone, the last file first, and a note says so.
TEST_F(FolderClaim, AChangeCutOffIsUndoneFromItsRecord) {
    // The state of a run stopped midway: both lists have a line more, Stops.txt is new and a
    // replacement of it is half written.
    writeFile(content() + "/modules.txt", "Grammar\r\nMaths\r\n");
    writeFile(content() + "/Grammar/units.txt", "Commas\r\nStops\r\n");
    writeFile(content() + "/Grammar/Stops.txt", kUnit);
    writeFile(content() + "/Grammar/.Stops.txt.Ab12Cd.new", "half");
    writeFile(undoRecordPath(content()),
              crlf({"vantaro-content: how to undo a change under way", "file Grammar/Stops.txt", "none",
                    "file Grammar/units.txt", "lines 1", "Commas", "file modules.txt", "lines 1", "Grammar", "end"}));
    EXPECT_EQ(run({"check", content()}), 0) << output.out;
    EXPECT_EQ(output.err, "vantaro-content: note: " + content() +
                              ": a change that a run ended midway had begun is undone; the folder is as it was "
                              "before it.\n");
    // Neither the record nor the half-written file is in this list, so both must be gone too.
    EXPECT_EQ(snapshot(content()), (Snapshot{{"modules.txt", "Grammar\r\n"},
                                             {"Grammar", "dir"},
                                             {"Grammar/units.txt", "Commas\r\n"},
                                             {"Grammar/Commas.txt", kUnit}}));
    EXPECT_EQ(run({"check", content()}), 0);
    EXPECT_EQ(output.err, "");
}

TEST_F(FolderClaim, ARecordThatCannotBeReadIsNamedAndNothingIsChanged) {
    // Lies beside the content folder. The record with ../cards.tsv and none would have it deleted
    // if the path were followed.
    writeFile(dir / "cards.tsv", "q\ta\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // The line of the record that the error names. A record without its end is blamed on its
        // last line, 4; one that promises 5 lines and has fewer, on the line with the count, 3.
        int line;
    } cases[] = {
        {"another file", {"my notes"}, 1},
        {"cut short", {"vantaro-content: how to undo a change under way", "file modules.txt", "lines 1", "Grammar"}, 4},
        {"too few lines", {"vantaro-content: how to undo a change under way", "file modules.txt", "lines 5", "end"}, 3},
        {"an unknown form", {"vantaro-content: how to undo a change under way", "file modules.txt", "gone", "end"}, 3},
        {"no file line", {"vantaro-content: how to undo a change under way", "none", "end"}, 2},
        // Only the files the tool writes: nothing outside the folder, nothing else in it.
        {"a file outside", {"vantaro-content: how to undo a change under way", "file ../cards.tsv", "none", "end"}, 2},
        {"a file deeper",
         {"vantaro-content: how to undo a change under way", "file Grammar/x/y.txt", "none", "end"},
         2},
        {"a path from the root",
         {"vantaro-content: how to undo a change under way", "file /etc/x.txt", "none", "end"},
         2},
        {"another kind of file",
         {"vantaro-content: how to undo a change under way", "file Grammar/a.skp", "none", "end"},
         2},
        {"the folder itself", {"vantaro-content: how to undo a change under way", "file Grammar/..", "none", "end"}, 2},
        {"lines after the end", {"vantaro-content: how to undo a change under way", "end", "file x"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(undoRecordPath(content()), crlf(c.lines));
        const Snapshot before = snapshot(content());
        EXPECT_EQ(run({"check", content()}), 1);
        EXPECT_EQ(output.err, undoRecordPath(content()) + ":" + std::to_string(c.line) +
                                  ": error: This record of a change that vantaro-content did not finish cannot be "
                                  "read; check the folder and remove the record.\n");
        EXPECT_EQ(output.out, "");
        // The snapshot takes in the record itself, so a record that is refused has to stay in
        // place.
        EXPECT_EQ(snapshot(content()), before);
        EXPECT_EQ(readFile(dir / "cards.tsv"), "q\ta\r\n");
    }
}

}  // namespace
