// A learner's session on a fresh data folder with the power cut at every point of it: the new
// learner's user file made, two frames removed, two runs recorded. In every tree the disk may
// hold, the user file is one the program made, whole, and no line reported written is lost;
// the next start greets the learner without an error box.
#include <gtest/gtest.h>

#include <iostream>

#include "core/Identification.h"
#include "core/ModuleScreen.h"
#include "drill/FrameLines.h"
#include "drill/RemovedFrames.h"
#include "drill/RunRecord.h"
#include "files/LineCipher.h"
#include "files/ModuleList.h"
#include "tests/logic/FaultyVariants.h"
#include "tests/logic/PowerCut.h"
#include "tests/support/Replacements.h"

namespace {

class NoButtons : public ModuleButtons {
public:
    void setButtonCaption(int, const std::string&) override {}
    void hideFrom(int) override {}
};

// The real disk over the recording layer, with a faulty layer between them on request.
struct Recorded {
    explicit Recorded(const CallsWrap& wrap) : layer(wrap ? wrap(calls) : nullptr) {}
    powercut::RecordingCalls calls;
    std::unique_ptr<SystemCalls> layer;
    PosixDisk disk{layer ? *layer : static_cast<SystemCalls&>(calls)};
};

struct Session : TempDir, Recorded, DoublesOn<> {
    explicit Session(const CallsWrap& wrap = {}) : Recorded(wrap), DoublesOn(disk) {
        makeFolder(dir / "content");
        writeFile(dir / "content/modules.txt", "Grammar\r\n");
        m.s.datafolder = dir.path() + "/";
        m.s.contentfolder = dir / "content";
        m.s.unitext = ".txt";
        boxes.onShow([this](const FakeBoxes::Shown& shown) {
            if (shown.kind == FakeBoxes::Kind::Input) boxes.answerInput("Ann");
        });
    }
    NoButtons buttons;

    void run() {
        disk.claimDataFolder(m.s.datafolder);
        initModuleScreen(m, buttons);
        calls.mark(powercut::keep("/data/user.txt"));
        m.s.modulenames[0] = "Grammar";
        m.s.unitnames[0] = "Unit 1";
        for (std::int16_t frame : {std::int16_t{7}, std::int16_t{12}}) {
            appendremoved(m, frame);
            calls.mark(powercut::keep("/data/GrammarUnit 1.skp"));
        }
        m.s.elapsed = 90;
        m.s.numright = 5;
        for (int second : {22, 51}) {
            clock.time = {2007, 6, 15, 14, 3, second, 5};
            writerecord(m);
            FrameLine line;
            line.date = "2007-06-15";
            line.time = "14:03:" + std::to_string(second);
            line.module = "Grammar";
            line.unit = "Unit 1";
            line.frame = second;
            writeframes(m, {line, line});
            // The summary is on the screen now.
            calls.mark(powercut::keep("/data/record.txt"));
            calls.mark(powercut::keep("/data/record.enc"));
            calls.mark(powercut::keep("/data/frames.txt"));
        }
    }
};

const powercut::Files kFiles{{"/data/user.txt"},
                             {"/data/GrammarUnit 1.skp", "/data/record.txt", "/data/record.enc", "/data/frames.txt"}};

// The next start on a tree the disk held: the learner greeted, no error, nothing left over.
std::string startAgain(const sweep::Snapshot& tree) {
    TempFolder dir;
    powercut::materialize(tree, dir.path());
    PlainWorld again;
    again.m.s.datafolder = dir.path() + "/";
    again.m.s.contentfolder = dir / "content";
    again.boxes.onShow([&](const FakeBoxes::Shown& shown) {
        if (shown.kind == FakeBoxes::Kind::Input) again.boxes.answerInput("Ann");
        else if (shown.buttons == BoxButtons::YesNo) again.boxes.answer(BoxAnswer::Yes);
    });
    if (!again.disk.claimDataFolder(again.m.s.datafolder)) return "the folder is held; ";
    NoButtons buttons;
    try {
        initModuleScreen(again.m, buttons);
    } catch (const std::exception& e) {
        return std::string("the next start fails: ") + e.what() + "; ";
    }
    for (const auto& b : again.boxes.shown())
        if (b.text.rfind("Error #", 0) == 0) return "the next start shows \"" + b.text + "\"; ";
    if (again.m.s.username != "Ann") return "the next start knows no Ann; ";
    if (pathExists(dir / "data") && !replacementsIn(dir / "data").empty()) return "new files left over; ";
    return "";
}

std::string firstFew(const std::vector<std::string>& failures) {
    std::string out;
    for (std::size_t i = 0; i < failures.size() && i < 10; ++i) out += failures[i] + "\n";
    return out;
}

TEST(PowerCut, AtEveryPointOfASessionTheDiskHoldsWholeFilesAndEveryLineShown) {
    Session s;
    const std::string root = s.dir.path();
    powercut::Model before(root);
    s.run();
    ASSERT_TRUE(s.boxes.shown().size() == 2u) << s.boxes.last().text;  // the no-data box and the name box
    powercut::Figures figures;
    auto failures = powercut::checkRun(before, root, s.calls.ops(), kFiles, figures);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failing, the first:\n" << firstFew(failures);
    int next = 0;
    for (const auto& tree : figures.distinct) {
        std::string bad = startAgain(tree);
        EXPECT_EQ(bad, "") << "after a tree of " << tree.size() << " entries";
        ++next;
    }
    EXPECT_GT(figures.points, 20);
    std::cout << "[power cut] session: " << s.calls.ops().size() << " recorded steps, " << figures.points << " points, "
              << figures.states << " trees, " << figures.distinct.size() << " distinct, " << next << " next starts\n";
}

// Without the folder's sync after a rename or a new file, a power cut loses what the learner
// was shown; without the new file's sync before its rename, the user file may come back empty.
TEST(PowerCut, TheCheckFindsADiskThatDoesNotSyncTheFolderOrTheNewFile) {
    struct Case {
        const char* what;
        CallsWrap layer;
        const char* finds;
    } cases[] = {
        {"no folder sync", variant::calls<variant::NoFolderSync>(), "not a version made since the last one shown"},
        {"no folder sync", variant::calls<variant::NoFolderSync>(), "lost lines the learner was shown"},
        {"no sync of the new file", variant::calls<variant::NoFileSync>(), "/data/user.txt is \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(c.layer);
        powercut::Model before(s.dir.path());
        s.run();
        powercut::Figures figures;
        auto failures = powercut::checkRun(before, s.dir.path(), s.calls.ops(), kFiles, figures);
        bool found = false;
        for (const auto& f : failures) found = found || f.find(c.finds) != std::string::npos;
        EXPECT_TRUE(found) << c.finds << "\n" << firstFew(failures);
    }
}

}  // namespace
