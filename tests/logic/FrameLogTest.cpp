#include "files/FrameLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "drill/FrameLines.h"
#include "drill/RunFrames.h"
#include "drill/RunRecord.h"
#include "files/FrameTable.h"
#include "tests/support/TestWorld.h"

namespace {

std::string hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

}  // namespace

// Reference values of FNV-1a 32 over the lines, each followed by a line feed.
TEST(FrameFingerprint, IsFnv1aOverTheLinesAndTheirBounds) {
    struct Case {
        std::vector<std::string> question, answer;
        const char* fingerprint;
    };
    const Case cases[] = {
        {{}, {}, "811c9dc5"},
        {{"a"}, {}, "2524c6d2"},
        {{"Frame zero"}, {"zero answer"}, "ccc30f64"},
        {{"First line of two", "second line"}, {}, "a22cbd82"},
    };
    for (const Case& c : cases) EXPECT_EQ(hex(frameFingerprint(c.question, c.answer)), c.fingerprint);
    // The bounds of the lines count, and which side of Answer a line is on does not.
    EXPECT_NE(frameFingerprint({"ab"}, {}), frameFingerprint({"a", "b"}, {}));
    EXPECT_EQ(frameFingerprint({"q"}, {"a"}), frameFingerprint({"q", "a"}, {}));
    // The bytes as read: a character in another code is another frame.
    EXPECT_NE(frameFingerprint({"caf\xc3\xa9"}, {}), frameFingerprint({"caf\xe9"}, {}));
}

TEST(FrameFingerprint, OfARowSplitsTheQuestionAtItsCarriageReturns) {
    Frame row;
    row.question = "First line of two\rsecond line";
    row.answers.append("Answer one");
    EXPECT_EQ(frameFingerprint(row), frameFingerprint({"First line of two", "second line"}, {"Answer one"}));
}

TEST(FrameLogLine, IsTheTenFieldsJoinedByTabs) {
    FrameLine line;
    line.date = "2007-06-15";
    line.time = "14:03:22";
    line.module = "Grammar";
    line.unit = "Commas";
    line.kind = RunKind::Practice;
    line.frame = 12;
    line.fingerprint = 0xabcdu;
    line.mark = FrameMark::Removed;
    line.answerMs = 65432;
    line.markMs = 0;
    EXPECT_EQ(frameLogLine(line), "2007-06-15\t14:03:22\tGrammar\tCommas\tP\t12\t0000abcd\tX\t65432\t0");
    line.kind = RunKind::Timing;
    line.mark = FrameMark::Wrong;
    line.fingerprint = 0xffffffffu;
    EXPECT_EQ(frameLogLine(line), "2007-06-15\t14:03:22\tGrammar\tCommas\tT\t12\tffffffff\tW\t65432\t0");
}

// The frame log is written by the text rule, line by line: Windows-1252 when the characters fit.
TEST(FrameLogAppend, WritesEachLineByTheTextRule) {
    TempFolder dir;
    PlainWorld w;
    makeFolder(dir / "data");
    w.m.s.datafolder = dir.path() + "/";
    FrameLine line;
    line.date = "2007-06-15";
    line.time = "14:03:22";
    line.module = "Caf\xc3\xa9";
    line.unit = "Unit";
    FrameLine wide = line;
    wide.module = "\xe6\x97\xa5\xe6\x9c\xac";  // no Windows-1252 character
    writeframes(w.m, {line, wide});
    EXPECT_EQ(readFile(dir / "data/frames.txt"),
              "2007-06-15\t14:03:22\tCaf\xe9\tUnit\tT\t0\t00000000\tR\t0\t0\r\n"
              "2007-06-15\t14:03:22\t\xe6\x97\xa5\xe6\x9c\xac\tUnit\tT\t0\t00000000\tR\t0\t0\r\n");
    writeframes(w.m, {});
    EXPECT_EQ(w.disk.fileExists(dir / "data/frames.txt"), true);
    EXPECT_TRUE(w.boxes.shown().empty());
}

// What stands at frames.txt instead of a file meets the boxes the same thing meets at record.txt,
// and nothing is written through it.
TEST(FrameLogAppend, ALinkOrAPipeAtTheFrameLogIsMetAsAtTheRecordLog) {
    ::alarm(20);  // a pipe opened for writing must never wait for a reader
    struct Plant {
        const char* what;
        std::function<void(const std::string& at, const std::string& outside)> make;
    };
    const Plant plants[] = {
        {"a link to a file outside",
         [](const std::string& at, const std::string& outside) {
             ASSERT_EQ(::symlink(outside.c_str(), at.c_str()), 0);
         }},
        {"a named pipe", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        std::vector<std::string> seen[2];
        for (int log = 0; log < 2; ++log) {
            TempFolder dir;
            TempFolder outside;
            const std::string marker = outside / "marker.txt";
            writeFile(marker, "precious\r\n");
            PlainWorld w;
            makeFolder(dir / "data");
            w.m.s.datafolder = dir.path() + "/";
            ASSERT_TRUE(w.disk.claimDataFolder(w.m.s.datafolder));
            w.m.s.username = "Ann";
            w.m.s.modulenames[0] = "Grammar";
            w.m.s.unitnames[0] = "Commas";
            w.m.s.elapsed = 60;
            for (int i = 0; i < 4; ++i) w.boxes.answer(BoxAnswer::Cancel);
            plant.make(dir / (log == 0 ? "data/record.txt" : "data/frames.txt"), marker);
            try {
                if (log == 0) writerecord(w.m);
                else writeframes(w.m, {FrameLine{}});
            } catch (const ProgramEnded&) {
            }
            seen[log] = w.boxes.texts();
            EXPECT_EQ(readFile(marker), "precious\r\n");
            EXPECT_FALSE(seen[log].empty());
        }
        EXPECT_EQ(seen[0], seen[1]);
    }
    ::alarm(0);
}

// Whole milliseconds of the steady clock, rounded down, from each showing's own moments.
TEST(RunFrames, TimesAreWholeMillisecondsOfEachShowing) {
    using namespace std::chrono_literals;
    RunFrames frames;
    frames.shown(0, 0, 4, 400us);
    frames.answered(1999999ns);  // 1.599999 ms after the question
    frames.answered(5s);         // a second Answer changes nothing
    frames.marked(FrameMark::Wrong, 2s);
    frames.shown(0, 1, 2, 2s);
    frames.marked(FrameMark::Removed, 2s + 7ms);  // removed at its question
    frames.marked(FrameMark::Right, 3s);          // nothing on screen to mark
    frames.shown(0, 0, 4, 10s);                   // Previous back onto the first place
    frames.answered(10s + 1ms);
    frames.marked(FrameMark::Right, 10s + 3ms);
    frames.shown(1, 0, 4, 11s);  // the next pass
    frames.answered(11s + 5ms);
    frames.marked(FrameMark::Wrong, 11s + 6ms);
    EXPECT_EQ(frames.frames(),
              (std::vector<MarkedFrame>{
                  {4, FrameMark::Right, 1, 2}, {2, FrameMark::Removed, 7, 0}, {4, FrameMark::Wrong, 5, 1}}));
    EXPECT_EQ(frames.wrongFrames(), std::vector<int>{4});
    EXPECT_EQ(frames.stillWrongFrames(), std::vector<int>{4});
    frames.clear();
    EXPECT_TRUE(frames.frames().empty());
}
