#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "chart/logic/Calendar.h"
#include "chart/logic/Notes.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"

using namespace chart;

namespace {
const int kNov12 = dayNumber(2026, 11, 12);
}  // namespace

TEST(ChartNotes, ReadsPhasesAndAimsOfEachPair) {
    ChartNotes notes = parseNotes(
        "phase\tGrammar\tCommas\t2026-11-12\tTimed practice\r\n"
        "aim\tGrammar\tCommas\t40\t2026-12-04\r\n"
        "phase\tGrammar\tCommas\t2026-11-02\tBaseline\r\n"
        "phase\tMaths\tTimes-tables\t2026-11-12\tFlash cards\n"  // a lone LF ends a line too
        "aim\tGrammar\tCommas\t.5\t2026-12-11\r\n");
    std::vector<PhaseMark> phases = notes.phasesOf("Grammar", "Commas");
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[0].day, dayNumber(2026, 11, 2));  // sorted by day, not by line
    EXPECT_EQ(phases[0].label, "Baseline");
    EXPECT_EQ(phases[1].day, kNov12);
    EXPECT_EQ(phases[1].label, "Timed practice");
    auto aim = notes.aimOf("Grammar", "Commas");
    ASSERT_TRUE(aim);
    EXPECT_DOUBLE_EQ(aim->rate, 0.5);  // of two aims, the last line
    EXPECT_EQ(aim->day, dayNumber(2026, 12, 11));
    EXPECT_EQ(notes.phasesOf("Maths", "Times-tables").size(), 1u);
    EXPECT_FALSE(notes.aimOf("Maths", "Times-tables"));
    EXPECT_TRUE(notes.phasesOf("Grammar", "Full-stops").empty());
    EXPECT_TRUE(notes.unreadLines().empty());
}

TEST(ChartNotes, LinesThatDoNotReadAreKeptAndCounted) {
    struct Case {
        const char* line;
    } cases[] = {
        {"phase\tGrammar\tCommas\t2026-11-31\tNo such day"},
        {"phase\tGrammar\tCommas\t12/11/2026\tWrong date form"},
        {"phase\tGrammar\tCommas\t2026-11-12"},                // a field short
        {"phase\tGrammar\tCommas\t2026-11-12\tLabel\textra"},  // a field more
        {"aim\tGrammar\tCommas\t0\t2026-12-04"},               // no rate above 0
        {"aim\tGrammar\tCommas\t1e3\t2026-12-04"},             // not the rate form
        // Rates the notes could not write again: kept as they stand rather than rewritten.
        {"aim\tGrammar\tCommas\t100000000000000000000\t2026-12-04"},
        {"aim\tGrammar\tCommas\t0.00001\t2026-12-04"},
        {"aim\tGrammar\tCommas\t1.23456789012345678\t2026-12-04"},
        {"aim\tGrammar\tCommas\t40\t2026-12-04 "},  // a blank after the date
        {"Phase\tGrammar\tCommas\t2026-11-12\tCapital P"},
        {"just some words a teacher typed"},
    };
    for (const Case& c : cases) {
        ChartNotes notes = parseNotes(std::string("aim\tA\tB\t40\t2026-12-04\r\n") + c.line + "\r\n\r\n");
        ASSERT_EQ(notes.notes.size(), 3u) << c.line;
        EXPECT_EQ(notes.notes[1].kind, ChartNote::Kind::Other) << c.line;
        EXPECT_EQ(notes.notes[1].line, c.line);
        EXPECT_EQ(notes.unreadLines(), std::vector<std::size_t>{2}) << c.line;  // the empty line is no news
    }
}

TEST(ChartNotes, ChangesKeepOnePhaseADayAndOneAimAPair) {
    ChartNotes notes;
    notes.addPhase("G", "C", kNov12, "First");
    notes.addPhase("G", "C", kNov12 + 7, "Second");
    notes.addPhase("G", "C", kNov12, "First, renamed");  // same day: takes its place
    notes.addPhase("M", "T", kNov12, "Other pair");
    std::vector<PhaseMark> phases = notes.phasesOf("G", "C");
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[0].label, "First, renamed");
    EXPECT_TRUE(notes.removePhase("G", "C", kNov12 + 7));
    EXPECT_FALSE(notes.removePhase("G", "C", kNov12 + 7));
    EXPECT_EQ(notes.phasesOf("G", "C").size(), 1u);
    EXPECT_EQ(notes.phasesOf("M", "T").size(), 1u);

    // A file edited by hand may hold two aims of a pair: setting one leaves one.
    ChartNotes twoAims = parseNotes("aim\tG\tC\t40\t2026-12-04\r\nx\r\naim\tG\tC\t50\t2026-12-11\r\n");
    twoAims.setAim("G", "C", 60, kNov12);
    ASSERT_EQ(twoAims.notes.size(), 2u);
    EXPECT_EQ(noteLine(twoAims.notes[0]), "aim\tG\tC\t60\t2026-11-12");
    EXPECT_EQ(noteLine(twoAims.notes[1]), "x");
    EXPECT_TRUE(twoAims.removeAim("G", "C"));
    EXPECT_FALSE(twoAims.aimOf("G", "C"));
}

TEST(ChartNotes, RewriteKeepsUnreadLinesByteForByte) {
    TempFolder t;
    const std::string path = t / "chart.txt";
    // Bytes of Windows-1252 and of UTF-8, a control code and blanks: nothing of them changes.
    const std::string odd1 = "Notes for Ann \xe9t\xe9 \x80 \x01 end ";
    const std::string odd2 = "phase\tGrammar\tCommas\t2026-02-30\tno such day";
    const std::string odd3 = "  \xc3\xa9t\xc3\xa9 in UTF-8";
    writeFile(path, odd1 + "\r\nphase\tGrammar\tCommas\t2026-11-12\tTimed\r\n" + odd2 + "\r\n\r\n" + odd3 + "\r\n");
    NotesFile file = readNotesFile(path);
    ASSERT_TRUE(file.exists);
    ASSERT_EQ(file.problem, "");
    EXPECT_EQ(file.notes.unreadLines(), (std::vector<std::size_t>{1, 3, 5}));
    file.notes.addPhase("Grammar", "Commas", kNov12 + 14, "Flash cards");
    file.notes.setAim("Grammar", "Commas", 2.5, kNov12 + 21);
    PosixDisk disk;
    writeNotes(disk, path, file.notes);
    EXPECT_EQ(readFile(path), odd1 + "\r\nphase\tGrammar\tCommas\t2026-11-12\tTimed\r\n" + odd2 + "\r\n\r\n" + odd3 +
                                  "\r\nphase\tGrammar\tCommas\t2026-11-26\tFlash cards\r\n"
                                  "aim\tGrammar\tCommas\t2.5\t2026-12-03\r\n");
    EXPECT_FALSE(pathExists(path + ".new"));
}

// The notes are read by the text rule on the whole file and written in one code: Windows-1252
// while every line fits (the bytes of such a file stay as they were), UTF-8 as soon as one does
// not; either way they read back as the same text.
TEST(ChartNotes, NamesInAnyLanguageAreTextAndTheFileKeepsOneCode) {
    TempFolder t;
    const std::string path = t / "chart.txt";
    PosixDisk disk;
    const std::string cp1252 = "phase\tG\xE9ographie\tFleuves\t2026-11-12\tPr\xE9paration\r\n";
    writeFile(path, cp1252);
    NotesFile file = readNotesFile(path);
    ASSERT_EQ(file.notes.phasesOf("G\u00E9ographie", "Fleuves").size(), 1u);
    EXPECT_EQ(file.notes.phasesOf("G\u00E9ographie", "Fleuves")[0].label, "Pr\u00E9paration");
    file.notes.setAim("G\u00E9ographie", "Fleuves", 40, kNov12 + 7);
    writeNotes(disk, path, file.notes);
    EXPECT_EQ(readFile(path), cp1252 + "aim\tG\xE9ographie\tFleuves\t40\t2026-11-19\r\n");

    file = readNotesFile(path);
    file.notes.addPhase("G\u00E9ographie", "\u0420\u0435\u043A\u0438", kNov12, "\u041D\u0430\u0447\u0430\u043B\u043E");
    writeNotes(disk, path, file.notes);
    EXPECT_EQ(readFile(path),
              "phase\tG\xC3\xA9ographie\tFleuves\t2026-11-12\tPr\xC3\xA9paration\r\n"
              "aim\tG\xC3\xA9ographie\tFleuves\t40\t2026-11-19\r\n"
              "phase\tG\xC3\xA9ographie\t\xD0\xA0\xD0\xB5\xD0\xBA\xD0\xB8\t2026-11-"
              "12\t\xD0\x9D\xD0\xB0\xD1\x87\xD0\xB0\xD0\xBB\xD0\xBE\r\n");
    file = readNotesFile(path);
    EXPECT_EQ(file.notes.phasesOf("G\u00E9ographie", "Fleuves")[0].label, "Pr\u00E9paration");
    ASSERT_EQ(file.notes.phasesOf("G\u00E9ographie", "\u0420\u0435\u043A\u0438").size(), 1u);
    EXPECT_EQ(file.notes.phasesOf("G\u00E9ographie", "\u0420\u0435\u043A\u0438")[0].label,
              "\u041D\u0430\u0447\u0430\u043B\u043E");
    // A byte-order mark, as an editor may leave it, is no part of the first line.
    writeFile(path,
              "\xEF\xBB\xBF"
              "aim\tG\xC3\xA9o\tU\t5\t2026-11-19\r\n");
    file = readNotesFile(path);
    EXPECT_TRUE(file.notes.unreadLines().empty());
    EXPECT_TRUE(file.notes.aimOf("G\u00E9o", "U"));
}

TEST(ChartNotes, AFailedWriteLeavesTheOldNotes) {
    TempFolder t;
    const std::string path = t / "chart.txt";
    const std::string old = "phase\tG\tC\t2026-11-12\tOld\r\n";
    writeFile(path, old);
    ChartNotes notes = parseNotes(old);
    notes.addPhase("G", "C", kNov12 + 7, "New");
    PosixDisk real;
    struct Case {
        DiskOp op;
        int number;
    } cases[] = {{DiskOp::Open, 70}, {DiskOp::WriteLine, 61}, {DiskOp::Close, 61}};
    for (const Case& c : cases) {
        FaultyDisk disk(real);
        FaultyDisk::Fault fault;
        fault.op = c.op;
        fault.number = c.number;
        disk.fail(fault);
        try {
            writeNotes(disk, path, notes);
            ADD_FAILURE() << "no error from " << diskOpName(c.op);
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
        EXPECT_EQ(readFile(path), old) << diskOpName(c.op);
    }
    // The next write goes through, and what failed before is not in it twice.
    writeNotes(real, path, notes);
    EXPECT_EQ(readFile(path), old + "phase\tG\tC\t2026-11-19\tNew\r\n");
}

TEST(ChartNotes, FileThatCannotBeReadIsNotReplaced) {
    TempFolder t;
    NotesFile missing = readNotesFile(t / "chart.txt");
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.problem, "");
    makeFolder(t / "chart.txt");  // not a file
    NotesFile folder = readNotesFile(t / "chart.txt");
    EXPECT_TRUE(folder.exists);
    EXPECT_NE(folder.problem.find("Cannot read"), std::string::npos);
}

TEST(ChartNotes, TextsAndRatesANoteCanHold) {
    EXPECT_EQ(noteTextProblem("The label", "Timed practice, 2 min"), "");
    EXPECT_EQ(noteTextProblem("The label", "a\tb"), "The label holds a tab, which chart.txt cannot hold");
    EXPECT_EQ(noteTextProblem("The label", "a\nb"), "The label holds a line end, which chart.txt cannot hold");
    struct Case {
        const char* text;
        std::optional<double> rate;
    } cases[] = {{"40", 40},
                 {"2.5", 2.5},
                 {".5", 0.5},
                 {"0.25", 0.25},
                 {"0", std::nullopt},
                 {"-3", std::nullopt},
                 {"4.", std::nullopt},
                 {"1e3", std::nullopt},
                 {"", std::nullopt},
                 {"4,5", std::nullopt},
                 {"1.2.3", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parseRate(c.text), c.rate) << c.text;
}

namespace {

// The rate of a pair's aim after the note is written as its line and that line is read again.
std::optional<double> rateReadBack(double rate) {
    ChartNotes notes;
    if (!notes.setAim("G", "C", rate, kNov12)) return std::nullopt;
    std::optional<AimMark> aim = parseNotes(noteLine(notes.notes.at(0)) + "\r\n").aimOf("G", "C");
    EXPECT_TRUE(aim) << noteLine(notes.notes.at(0));
    EXPECT_EQ(aim ? aim->day : 0, kNov12);
    return aim ? std::optional(aim->rate) : std::nullopt;
}

}  // namespace

// A rate goes into the notes only in a form that reads back as the same number; what has none
// (too large, too small, too many digits, not above 0) is refused and nothing changes.
TEST(ChartNotes, EveryRateTheNotesTakeReadsBackEqual) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double rate;
        const char* text;  // nullptr: refused
    } cases[] = {
        {40, "40"},
        {2.5, "2.5"},
        {0.5, "0.5"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {999999999999999, "999999999999999"},
        {123456789012345, "123456789012345"},
        {1.23456789012345, "1.23456789012345"},
        {1000, "1000"},
        {1e20, nullptr},  // 99999999999999999999 as it is read
        {1e15, nullptr},
        {1234567890123456, nullptr},
        {0.00009, nullptr},
        {1e-5, nullptr},
        {0.1 + 0.2, nullptr},  // 0.30000000000000004
        {1.0 / 3, nullptr},
        {std::numeric_limits<double>::max(), nullptr},
        {std::numeric_limits<double>::min(), nullptr},
        {std::numeric_limits<double>::denorm_min(), nullptr},
        {0, nullptr},
        {-0.0, nullptr},
        {-40, nullptr},
        {nan, nullptr},
        {inf, nullptr},
        {-inf, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        std::optional<std::string> text = rateText(c.rate);
        EXPECT_EQ(text.has_value(), c.text != nullptr);
        if (text && c.text) {
            EXPECT_EQ(*text, c.text);
        }
        std::optional<double> back = rateReadBack(c.rate);
        EXPECT_EQ(back.has_value(), c.text != nullptr);
        if (back) {
            EXPECT_EQ(*back, c.rate);
        }
    }

    // Any double at all, from its bits: taken only when it reads back equal.
    std::mt19937_64 random(20261221);
    int taken = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double rate = 0;
        std::memcpy(&rate, &bits, sizeof rate);
        if (i % 2) rate = std::ldexp(1.0 + static_cast<double>(bits % 1000) / 1000, static_cast<int>(bits % 70) - 20);
        std::optional<double> back = rateReadBack(rate);
        if (!back) continue;
        ++taken;
        ASSERT_EQ(*back, rate) << rate;
        ASSERT_EQ(parseRate(*rateText(rate)), rate);
    }
    EXPECT_GT(taken, 100);
}

// What a user types for an aim: refused as no number, refused as more than the notes hold, or
// taken, and then the note reads back as the number typed.
TEST(ChartNotes, ATypedRateIsTakenOnlyWhenTheNoteGivesItBack) {
    struct Case {
        std::string text;
        bool number;
        std::optional<double> rate;
    } cases[] = {
        {"40", true, 40},
        {"2.5", true, 2.5},
        {".5", true, 0.5},
        {"0040.50", true, 40.5},
        {"0.0001", true, 0.0001},
        {"999999999999999", true, 999999999999999.0},
        {"99999999999999999999", true, std::nullopt},
        {std::string(400, '9'), true, std::nullopt},  // past what a double holds
        {"0.00001", true, std::nullopt},
        {"1.23456789012345678", true, std::nullopt},
        {"0", false, std::nullopt},
        {"0.000", false, std::nullopt},
        {"-3", false, std::nullopt},
        {"1e20", false, std::nullopt},
        {"1E+20", false, std::nullopt},
        {"nan", false, std::nullopt},
        {"inf", false, std::nullopt},
        {"4.", false, std::nullopt},
        {"1.2.3", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TypedRate typed = typedRate(c.text);
        EXPECT_EQ(typed.number, c.number);
        EXPECT_EQ(typed.rate, c.rate);
        if (typed.rate) {
            EXPECT_EQ(rateReadBack(*typed.rate), typed.rate);
        }
    }

    // Digits of every length with the point anywhere: whatever is taken reads back equal, and a
    // whole number part of 1 to 15 digits with at most 15 significant digits in all is taken.
    std::mt19937 random(1221);
    for (int i = 0; i < 20000; ++i) {
        const int whole = static_cast<int>(random() % 22), fraction = static_cast<int>(random() % 10);
        std::string text;
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + (d == 0 ? 1 + random() % 9 : random() % 10));
        if (fraction) {
            text += '.';
            for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
        }
        if (text.find_first_of("123456789") == std::string::npos) continue;
        TypedRate typed = typedRate(text);
        ASSERT_TRUE(typed.number) << text;
        if (typed.rate) {
            ASSERT_EQ(rateReadBack(*typed.rate), typed.rate) << text;
        }
        std::string significant = text;
        significant.erase(std::remove(significant.begin(), significant.end(), '.'), significant.end());
        if (fraction) significant.erase(significant.find_last_not_of('0') + 1);
        if (whole >= 1 && whole <= 15 && significant.size() <= 15) {
            ASSERT_TRUE(typed.rate) << text;
        }
    }
}
