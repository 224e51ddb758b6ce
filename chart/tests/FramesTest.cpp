#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chart/logic/FrameView.h"
#include "files/FrameLog.h"
#include "platform/PosixDisk.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"

using namespace chart;

namespace {

const std::string kKey = "VTR";
const std::string kFixture = std::string(VANTARO_FIXTURES) + "/frames";

std::string tabbed(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "\t" : "") + fields[i];
    return s;
}

std::vector<std::string> validFields() {
    return {"2026-12-01", "09:05:00", "Maths", "Add", "T", "12", "00ff10aB", "W", "2345", "678"};
}

FrameLine line(RunKind kind, FrameMark mark, long long answerMs, int frame = 1, std::uint32_t print = 0xAA,
               std::string date = "2026-12-01") {
    FrameLine l;
    l.date = std::move(date);
    l.time = "09:00:00";
    l.module = "Maths";
    l.unit = "Add";
    l.kind = kind;
    l.frame = frame;
    l.fingerprint = print;
    l.mark = mark;
    l.answerMs = answerMs;
    return l;
}

}  // namespace

TEST(FrameLog, StreamsLinesCountingTheOnesSkipped) {
    const std::string good = tabbed(validFields());
    const std::string bytes = "\xEF\xBB\xBF" + good + "\r\nnot a line\n" + good + "\r" + std::string(5000, 'x') +
                              "\r\n" + good;  // a byte-order mark, each line end, a line too long, no last end
    std::size_t seen = 0;
    FrameLogCounts counts = streamFrameLog(sourceOf(bytes), [&](const FrameLine& l) {
        EXPECT_EQ(l.frame, 12);
        ++seen;
    });
    EXPECT_EQ(seen, 3u);
    EXPECT_EQ(counts.lines, 5u);
    EXPECT_EQ(counts.skipped, 2u);
    EXPECT_EQ(counts.skippedLines, (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(frameLogStatus(counts), "frames.txt: 5 lines, 2 skipped (not a frame line: 2 4)");
}

TEST(FrameLog, PathBesideTheRecordLog) {
    TempFolder t;
    makeFolder(t / "data");
    EXPECT_EQ(frameLogPath(t.path()), t / "data/frames.txt");
    writeFile(t / "data/record.txt", "");
    EXPECT_EQ(frameLogPath(t / "data"), t / "data/frames.txt");  // the data folder itself named
}

TEST(FrameTime, AMinuteOverTheAim) {
    EXPECT_EQ(frameMs(20.0), 3000);
    EXPECT_EQ(frameMs(40.0), 1500);
    EXPECT_EQ(frameMs(7.5), 8000);
    EXPECT_EQ(frameMs(std::nullopt), 3000);
    EXPECT_EQ(frameMs(0.0), 3000);  // a first line without a number
}

TEST(FrameTable, FixedLogAgainstFiguresWorkedByHand) {
    ContentInfo content = readContent(kFixture + "/content", kKey);
    FrameReport t = loadFrameTable(kFixture + "/learner", "Maths", "Add", content, kKey);
    ASSERT_TRUE(t.log);
    EXPECT_EQ(t.log->lines, 16u);
    EXPECT_EQ(t.log->skipped, 2u);  // the line of text and frame 0
    EXPECT_EQ(t.aim, 20.0);
    EXPECT_EQ(t.frameMs, 3000);
    EXPECT_EQ(t.contentNote, "");
    EXPECT_EQ(t.changed, 1u);
    // Frame 3: right on every timing but within 3 s only once (3500, 2500, 3001), its removal no
    // answer; frame 4 never marked; frame 1: R R W R, right within 3 s on the last (3000, W,
    // 2500); frame 2: two wrongs and a practice under its old text, then two rights.
    const std::vector<std::vector<std::string>> expected = {
        {"3", "=1+1", "3", "0", "0", "100", "3", "R R R", "", ""},
        {"4", "6 + 1", "0", "0", "0", "", "", "", "", ""},
        {"1", "2 + 3", "4", "0", "1", "75", "2.25", "R W R", "fluent", ""},
        {"2", "4 + 4", "2", "0", "0", "100", "2.4", "R R", "fluent",
         "text changed 2026-12-03: counted afresh (3 earlier marks set aside)"},
    };
    ASSERT_EQ(t.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(frameCells(t.rows[i]), expected[i]) << "row " << i;
    EXPECT_EQ(t.rows[0].medianMs, 3001.0);
    EXPECT_EQ(frameCsv(t),
              "Frame,Question,Timings,Practice,Wrong,Right %,Median s (last 5),Last marks,Fluent,Note\r\n"
              "3,\"'=1+1\",3,0,0,100,3,R R R,,\r\n"
              "4,6 + 1,0,0,0,,,,,\r\n"
              "1,2 + 3,4,0,1,75,2.25,R W R,fluent,\r\n"
              "2,4 + 4,2,0,0,100,2.4,R R,fluent,text changed 2026-12-03: counted afresh (3 earlier marks set "
              "aside)\r\n");
    EXPECT_EQ(frameTableSummary(t),
              "Maths / Add: frame time 3 s (aim 20 a minute); fluent: right within it on 2 of the last 3 timings. "
              "1 frame changed its text: counted afresh from then. frames.txt: 16 lines, 2 skipped (not a frame "
              "line: 8 12).");
}

TEST(FrameTable, PracticeCountedApartAndNeverInTheTimingFigures) {
    UnitFrames frames("Maths", "Add");
    frames.add(line(RunKind::Timing, FrameMark::Wrong, 4000));
    frames.add(line(RunKind::Practice, FrameMark::Right, 100));
    frames.add(line(RunKind::Practice, FrameMark::Right, 100));
    frames.add(line(RunKind::Practice, FrameMark::Removed, 100));
    std::vector<FrameRow> rows = frameRows(frames, {}, "(no content folder)", 3000);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].timings, 1u);
    EXPECT_EQ(rows[0].practice, 2u);
    EXPECT_EQ(rows[0].rightPercent, 0.0);
    EXPECT_EQ(rows[0].medianMs, 4000.0);
    EXPECT_FALSE(rows[0].fluent);
    EXPECT_EQ(rows[0].question, "(no content folder)");
}

TEST(FrameTable, FluentRuleAtItsEdges) {
    using T = std::vector<std::pair<FrameMark, long long>>;
    constexpr auto R = FrameMark::Right, W = FrameMark::Wrong, X = FrameMark::Removed;
    struct Case {
        const char* what;
        double ms;
        T timings;
        bool fluent;
    };
    const std::vector<Case> cases = {
        {"no timing", 3000, {}, false},
        {"one right", 3000, {{R, 100}}, false},
        {"two rights exactly at the frame time", 3000, {{R, 3000}, {R, 3000}}, true},
        {"one a millisecond over", 3000, {{R, 3000}, {R, 3001}}, false},
        {"2 of 3, the slow one first", 3000, {{R, 3001}, {R, 2999}, {R, 1}}, true},
        {"2 of 3 with a wrong between", 3000, {{R, 1}, {W, 1}, {R, 1}}, true},
        {"1 of the last 3, however many before", 3000, {{R, 1}, {R, 1}, {R, 1}, {W, 1}, {W, 1}, {R, 1}}, false},
        {"fluent once, wrong since", 3000, {{R, 1}, {R, 1}, {W, 1}, {W, 1}}, false},
        {"a removal is no timing", 3000, {{R, 1}, {X, 0}, {X, 0}, {R, 1}}, true},
        {"aim 40: 1.5 s", 1500, {{R, 1500}, {R, 1501}, {W, 1}}, false},
        {"aim 40: both at 1.5 s", 1500, {{R, 1500}, {W, 1}, {R, 1500}}, true},
        {"a wrong answered fast is no right", 3000, {{W, 1}, {W, 1}, {R, 1}}, false},
    };
    for (const Case& c : cases) {
        FrameHistory h;
        for (const auto& [mark, ms] : c.timings) h.add(line(RunKind::Timing, mark, ms));
        EXPECT_EQ(isFluent(h, c.ms), c.fluent) << c.what;
    }
}

TEST(FrameTable, MedianOfTheLastFiveTimings) {
    struct Case {
        std::vector<long long> ms;
        std::optional<double> median;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt},          {{700}, 700}, {{700, 300}, 500}, {{5, 1, 3}, 3},
        {{9000, 1, 2, 3, 4, 5}, 3},  // the 9000 is older than the last five
        {{1, 2, 3, 4, 100, 200}, 4},
    };
    for (const Case& c : cases) {
        FrameHistory h;
        for (long long ms : c.ms) h.add(line(RunKind::Timing, FrameMark::Wrong, ms));
        EXPECT_EQ(medianAnswerMs(h), c.median) << c.ms.size() << " timings";
    }
}

TEST(FrameTable, ChangedFingerprintStartsAfreshEachTime) {
    UnitFrames frames("Maths", "Add");
    frames.add(line(RunKind::Timing, FrameMark::Wrong, 100, 1, 0xA, "2026-12-01"));
    frames.add(line(RunKind::Timing, FrameMark::Wrong, 100, 1, 0xA, "2026-12-01"));
    frames.add(line(RunKind::Timing, FrameMark::Right, 100, 1, 0xB, "2026-12-02"));
    frames.add(line(RunKind::Timing, FrameMark::Right, 100, 1, 0xB, "2026-12-03"));
    frames.add(line(RunKind::Timing, FrameMark::Wrong, 100, 1, 0xA, "2026-12-04"));  // the old text again
    frames.add(line(RunKind::Timing, FrameMark::Wrong, 100, 2, 0xC, "2026-12-04"));  // another frame: its own
    ASSERT_EQ(frames.frames().size(), 2u);
    const FrameHistory& h = frames.frames().at(1);
    EXPECT_EQ(h.fingerprint, 0xAu);
    EXPECT_EQ(h.timings, 1u);
    EXPECT_EQ(h.rightTimings, 0u);
    EXPECT_EQ(h.changedOn, "2026-12-04");
    EXPECT_EQ(h.setAside, 4u);
    EXPECT_EQ(frames.frames().at(2).changedOn, "");
    // Lines of other units are not held at all.
    frames.add([] {
        FrameLine other = line(RunKind::Timing, FrameMark::Wrong, 1, 7);
        other.unit = "Sub";
        return other;
    }());
    EXPECT_EQ(frames.frames().size(), 2u);
}

TEST(FrameTable, HardestFirstThenEveryTie) {
    auto row = [](int frame, bool fluent, std::size_t wrong, std::optional<double> median) {
        FrameRow r;
        r.frame = frame;
        r.fluent = fluent;
        r.wrong = wrong;
        r.medianMs = median;
        return r;
    };
    std::vector<FrameRow> rows = {row(1, true, 9, 9000),        row(2, false, 0, std::nullopt), row(3, false, 2, 100),
                                  row(4, false, 2, 5000),       row(5, false, 0, 10),           row(6, false, 2, 5000),
                                  row(7, true, 0, std::nullopt)};
    std::sort(rows.begin(), rows.end(), harderFirst);
    std::vector<int> order;
    for (const FrameRow& r : rows) order.push_back(r.frame);
    EXPECT_EQ(order, (std::vector<int>{4, 6, 3, 5, 2, 1, 7}));
}

TEST(FrameTable, WithoutTheUnitFileTheTableSaysSo) {
    TempFolder t;
    for (const char* folder : {"content", "content/Maths", "learner", "learner/data"}) makeFolder(t / folder);
    writeFile(t / "content/modules.txt", "Maths\r\n");
    writeFile(t / "content/Maths/units.txt", "Add\r\n");
    ContentInfo content = readContent(t / "content", kKey);
    writeFile(t / "learner/data/frames.txt", "2026-12-01\t09:00:00\tMaths\tAdd\tT\t1\t0000aaaa\tW\t2000\t500\r\n");
    FrameReport absent = loadFrameTable(t / "learner", "Maths", "Add", content, kKey);
    ASSERT_EQ(absent.rows.size(), 1u);
    EXPECT_EQ(absent.rows[0].question, "(unit file not read)");
    EXPECT_EQ(absent.rows[0].wrong, 1u);
    EXPECT_NE(absent.contentNote.find("the unit file " + t.path() +
                                      "/content/Maths/Add.txt was not read: The unit file does not exist."),
              std::string::npos)
        << absent.contentNote;
    EXPECT_EQ(absent.frameMs, 3000);

    // A unit file that cannot be read: the error the disk gives, and the table all the same.
    writeFile(t / "content/Maths/Add.txt", "20\r\nid\r\n1+1\r\nans\r\n2\r\nid\r\n");
    PosixDisk real;
    FaultyDisk disk(real);
    disk.fail({DiskOp::Open, "Maths/Add.txt", 0, errnum::PermissionDenied, -1, 0});
    FrameReport denied = loadFrameTable(disk, t / "learner", "Maths", "Add", content, kKey);
    ASSERT_EQ(denied.rows.size(), 1u);
    EXPECT_EQ(denied.rows[0].question, "(unit file not read)");
    EXPECT_NE(denied.contentNote.find("Permission denied"), std::string::npos) << denied.contentNote;

    // Frames beyond the unit file's, and no frame log at all.
    writeFile(t / "learner/data/frames.txt", "2026-12-01\t09:00:00\tMaths\tAdd\tT\t5\t0000aaaa\tW\t2000\t500\r\n");
    FrameReport beyond = loadFrameTable(t / "learner", "Maths", "Add", content, kKey);
    ASSERT_EQ(beyond.rows.size(), 2u);
    EXPECT_EQ(beyond.rows[0].question, "(not in the unit file)");
    EXPECT_EQ(beyond.rows[1].question, "1+1");
    FrameReport none = loadFrameTable(t / "nobody", "Maths", "Add", content, kKey);
    EXPECT_FALSE(none.log);
    EXPECT_EQ(none.rows.size(), 1u);  // the unit file's frame, never marked
    EXPECT_NE(frameTableSummary(none).find("No frame log read"), std::string::npos);
}
