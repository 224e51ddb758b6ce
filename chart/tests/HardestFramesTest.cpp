#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chart/logic/Calendar.h"
#include "chart/logic/HardestFrames.h"
#include "platform/testing/TempFolder.h"

using namespace chart;

namespace {

const std::string kKey = "VTR";

FrameLine wrongOn(int day, int frame = 1, RunKind kind = RunKind::Timing, FrameMark mark = FrameMark::Wrong) {
    FrameLine l;
    l.date = isoDate(day);
    l.time = "10:00:00";
    l.module = "Maths";
    l.unit = "Add";
    l.kind = kind;
    l.frame = frame;
    l.fingerprint = 0x1234;
    l.mark = mark;
    l.answerMs = 1000;
    return l;
}

std::string hex8(std::uint32_t v) {
    char s[9];
    for (int i = 7; i >= 0; --i, v >>= 4) s[i] = "0123456789abcdef"[v & 0xF];
    s[8] = 0;
    return s;
}

// A generated class: learners with two units each, over three weeks that end on a different day
// for each learner; the counts the class view must give are kept as the lines are written.
struct Expected {
    std::size_t wrong = 0;
    std::set<int> learners;
};
using ExpectedCounts = std::map<std::tuple<std::string, int, std::uint32_t>, Expected>;  // unit, frame, fingerprint

ExpectedCounts writeClass(const std::string& folder, int learners) {
    ExpectedCounts expected;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const int base = dayNumber(2026, 11, 1);
    for (int l = 0; l < learners; ++l) {
        const std::string learner = folder + "/4a/Learner " + std::to_string(10 + l);
        makeFolder(folder + "/4a");
        makeFolder(learner);
        makeFolder(learner + "/data");
        writeFile(learner + "/data/record.txt", "");
        if (l == 3) continue;  // a learner who never ran the new drill program: no frame log
        const int last = base + 3 * l;
        std::vector<std::string> lines;
        for (int day = last - 20; day <= last; ++day) {
            for (const auto& [unit, frames] : {std::pair<std::string, int>{"Add", 15}, {"Sub", 12}}) {
                for (int frame = 1; frame <= frames; ++frame) {
                    // The text of Add's frame 3 changed for the later learners: another frame.
                    const std::uint32_t print = unit == "Add" && frame == 3 && l >= 4 ? 0xBEEF : 0x1000 + frame;
                    // Low frames are missed more often.
                    const bool wrong = next(100) < static_cast<std::uint32_t>(60 - 3 * frame);
                    const bool practice = next(5) == 0;
                    const bool removed = !wrong && next(20) == 0;
                    const char* mark = removed ? "X" : wrong ? "W" : "R";
                    lines.push_back(isoDate(day) + "\t10:00:00\tMaths\t" + unit + "\t" + (practice ? "P" : "T") + "\t" +
                                    std::to_string(frame) + "\t" + hex8(print) + "\t" + mark + "\t1500\t300");
                    if (wrong && !practice && day >= last - 13) {
                        Expected& e = expected[{unit, frame, print}];
                        ++e.wrong;
                        e.learners.insert(l);
                    }
                }
            }
        }
        // One learner's lines out of date order: the window still ends on the latest day.
        if (l == 2) std::reverse(lines.begin(), lines.end());
        lines.insert(lines.begin() + 5, "a line that is none");
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        writeFile(learner + "/data/frames.txt", bytes);
    }
    return expected;
}

}  // namespace

TEST(HardestFrames, TheWindowIsTheLastFourteenDaysOfTheLearnersLog) {
    const int last = dayNumber(2026, 12, 20);
    LearnerMisses m;
    m.add(wrongOn(last - 14, 1));  // a day too early, once the last day is known
    m.add(wrongOn(last, 2, RunKind::Timing, FrameMark::Right));
    m.add(wrongOn(last - 13, 1));  // the first day of the window
    m.add(wrongOn(last - 13, 1));
    m.add(wrongOn(last - 20, 1));  // too early when read
    m.add(wrongOn(last - 2, 3, RunKind::Practice));
    m.add(wrongOn(last - 2, 4, RunKind::Timing, FrameMark::Removed));
    EXPECT_EQ(m.lastDay(), last);
    std::map<FrameKey, std::size_t> window = m.inWindow();
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window.begin()->first.frame, 1);
    EXPECT_EQ(window.begin()->second, 2u);
}

TEST(HardestFrames, ALongLogKeepsOnlyItsLastWeeks) {
    const int first = dayNumber(2020, 1, 1);
    LearnerMisses m;
    for (int day = first; day < first + 2000; ++day)
        for (int frame = 1; frame <= 3; ++frame) m.add(wrongOn(day, frame));
    std::map<FrameKey, std::size_t> window = m.inWindow();
    ASSERT_EQ(window.size(), 3u);
    for (const auto& [key, wrong] : window) EXPECT_EQ(wrong, static_cast<std::size_t>(kHardestDays)) << key.frame;
}

TEST(HardestFrames, GeneratedClassGivesEachUnitsTenMostMissed) {
    TempFolder t;
    const ExpectedCounts expected = writeClass(t.path(), 7);
    HardestFrames table = loadHardestFrames(t.path(), std::nullopt, kKey);
    EXPECT_EQ(table.learners, 6u);
    EXPECT_EQ(table.withoutLog, 1u);
    EXPECT_EQ(table.linesSkipped, 6u);
    EXPECT_TRUE(table.problems.empty());

    // Each unit's frames by most wrong, then most learners, then number.
    std::map<std::string, std::vector<HardFrame>> want;
    for (const auto& [key, e] : expected) {
        HardFrame f;
        f.unit = std::get<0>(key);
        f.frame = std::get<1>(key);
        f.fingerprint = std::get<2>(key);
        f.wrong = e.wrong;
        f.learners = e.learners.size();
        want[f.unit].push_back(f);
    }
    std::vector<HardFrame> wanted;
    for (auto& [unit, frames] : want) {
        std::sort(frames.begin(), frames.end(), [](const HardFrame& a, const HardFrame& b) {
            return std::tie(b.wrong, b.learners, a.frame, a.fingerprint) <
                   std::tie(a.wrong, a.learners, b.frame, b.fingerprint);
        });
        ASSERT_GT(frames.size(), kHardestListed);
        wanted.insert(wanted.end(), frames.begin(), frames.begin() + kHardestListed);
    }
    ASSERT_EQ(table.rows.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const HardFrame& got = table.rows[i];
        SCOPED_TRACE(got.unit + " " + std::to_string(got.frame));
        EXPECT_EQ(got.module, "Maths");
        EXPECT_EQ(got.unit, wanted[i].unit);
        EXPECT_EQ(got.frame, wanted[i].frame);
        EXPECT_EQ(got.fingerprint, wanted[i].fingerprint);
        EXPECT_EQ(got.wrong, wanted[i].wrong);
        EXPECT_EQ(got.learners, wanted[i].learners);
        EXPECT_EQ(got.rank, i % kHardestListed + 1);
        EXPECT_EQ(got.question, "(no content folder)");
    }
    // The changed text of Add's frame 3 is a frame of its own, missed by the learners who had it.
    auto changed = expected.find({"Add", 3, 0xBEEF});
    ASSERT_NE(changed, expected.end());
    EXPECT_EQ(changed->second.learners, (std::set<int>{4, 5, 6}));

    const std::string csv = hardestCsv(table);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "Module,Unit,Rank,Frame,Question,Wrong,Learners,Fingerprint");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<std::ptrdiff_t>(1 + wanted.size()));
    const HardFrame& top = table.rows[0];
    EXPECT_NE(
        csv.find("\r\nMaths,Add,1," + std::to_string(top.frame) + ",(no content folder)," + std::to_string(top.wrong) +
                 "," + std::to_string(top.learners) + "," + hex8(top.fingerprint) + "\r\n"),
        std::string::npos)
        << csv;
    EXPECT_EQ(hardestStatus(table),
              "6 learners' frame logs read, the last 14 days of each; 1 folder without one; 6 lines skipped (not a "
              "frame line)");
}

TEST(HardestFrames, QuestionsFromTheContentAndTheirNamesQuotedForSpreadsheets) {
    TempFolder t;
    for (const char* f : {"content", "content/=Sums", "class", "class/Ann", "class/Ann/data"}) makeFolder(t / f);
    writeFile(t / "content/modules.txt", "=Sums\r\n");
    writeFile(t / "content/=Sums/units.txt", "Add\r\nGone\r\n");
    writeFile(t / "content/=Sums/Add.txt", "20\r\nid\r\n@1 + 1\r\nans\r\n2\r\nid\r\n");
    writeFile(t / "class/Ann/data/record.txt", "");
    writeFile(t / "class/Ann/data/frames.txt",
              "2026-12-01\t09:00:00\t=Sums\tAdd\tT\t1\t0000aaaa\tW\t2000\t500\r\n"
              "2026-12-01\t09:00:00\t=Sums\tAdd\tT\t2\t0000aaab\tW\t2000\t500\r\n"
              "2026-12-01\t09:00:00\t=Sums\tGone\tT\t1\t0000aaab\tW\t2000\t500\r\n");
    ContentInfo content = readContent(t / "content", kKey);
    HardestFrames table = loadHardestFrames(t / "class", content, kKey);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].question, "@1 + 1");
    EXPECT_EQ(table.rows[1].question, "(not in the unit file)");
    EXPECT_EQ(table.rows[2].question, "(unit file not read)");
    EXPECT_EQ(hardestCsv(table),
              "Module,Unit,Rank,Frame,Question,Wrong,Learners,Fingerprint\r\n"
              "\"'=Sums\",Add,1,1,\"'@1 + 1\",1,1,0000aaaa\r\n"
              "\"'=Sums\",Add,2,2,(not in the unit file),1,1,0000aaab\r\n"
              "\"'=Sums\",Gone,1,1,(unit file not read),1,1,0000aaab\r\n");
}
