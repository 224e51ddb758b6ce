#include <gtest/gtest.h>

#include <algorithm>

#include "chart/logic/RecordParse.h"
#include "files/LineCipher.h"
#include "platform/TextCode.h"

using namespace chart;

namespace {
// Codes 176 to 204: under a key of capital letters some of them become CR or LF.
std::string highCodes() {
    std::string s;
    for (int c = 176; c <= 204; ++c) s += static_cast<char>(c);
    return s;
}
}  // namespace

TEST(RecordLine, ReadsTheExampleLine) {
    auto r = parseRecordLine("Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->user, "Ann");
    EXPECT_EQ(r->weekday, "Fri");
    EXPECT_EQ(r->year, 2007);
    EXPECT_EQ(r->month, 6);
    EXPECT_EQ(r->day, 15);
    EXPECT_EQ(r->secondOfDay, 14 * 3600 + 3 * 60 + 22);
    EXPECT_EQ(r->module, "Grammar");
    EXPECT_EQ(r->unit, "Commas");
    EXPECT_EQ(r->framesLeft, 12);
    EXPECT_DOUBLE_EQ(r->rightPerMinute, 3.33);
    EXPECT_DOUBLE_EQ(r->wrongPerMinute, 0.67);
    EXPECT_DOUBLE_EQ(r->removedPerMinute, 0);
    EXPECT_DOUBLE_EQ(r->minutes, 1.5);
}

struct NamesCase {
    const char* line;
    const char* user;
    const char* module;
    const char* unit;
    int framesLeft;
};

// Without a content folder: the user name ends at the first weekday/date/time group, the
// module at the first hyphen after it, and "--N" is a negative frames count.
TEST(RecordLine, NamesWithHyphens) {
    const NamesCase cases[] = {
        {"Mary-Jane-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5", "Mary-Jane", "Grammar", "Commas", 12},
        {"Ann-Fri-06-15-2007-14:03:22-Maths-Times-tables-12-3.33-.67-0-1.5", "Ann", "Maths", "Times-tables", 12},
        {"A-B-C-Mon-01-02-2026-00:00:00-X-Y-Z-W-0-1-2-3-4", "A-B-C", "X", "Y-Z-W", 0},
        {"Ann-Fri-06-15-2007-14:03:22-Grammar-Commas--3-4-0-0-1", "Ann", "Grammar", "Commas", -3},
        {"Ann-Fri-06-15-2007-14:03:22-Grammar--12-4-0-0-1", "Ann", "Grammar", "", 12},        // empty unit
        {"Ann-Fri-06-15-2007-14:03:22--Commas-12-4-0-0-1", "Ann", "", "Commas", 12},          // empty module
        {"-Fri-06-15-2007-14:03:22-Grammar-Commas-12-4-0-0-1", "", "Grammar", "Commas", 12},  // empty user
        {"Ann-Fri-06-15-2007-14:03:22---12-4-0-0-1", "Ann", "", "", 12},                      // both empty
        {"Ann-Mi\u00E9-06-13-2007-14:03:22-Gram\u00E1tica-Comas-12-4-0-0-1", "Ann", "Gram\u00E1tica", "Comas", 12},
        // A weekday of three characters in more than three bytes.
        {"\u0418\u0432\u0430\u043D-\u041F\u043E\u043D-06-15-2007-14:03:22-\u0420\u0435\u043A\u0438-\u041E\u043A\u0430-"
         "12-4-0-0-1",
         "\u0418\u0432\u0430\u043D", "\u0420\u0435\u043A\u0438", "\u041E\u043A\u0430", 12},
        {"\u674E\u660E-\u661F\u671F\u4E00-06-15-2007-14:03:22-M-U-12-4-0-0-1", "\u674E\u660E", "M", "U", 12},
        // A name that looks like numbers is still a name: the five numbers are the last five.
        {"Ann-Fri-06-15-2007-14:03:22-Unit-1-2-3-4-5-6", "Ann", "Unit", "1", 2},
        {"Ann-Fri-06-15-2007-14:03:22-M-U-12-3.33-.67-0-1.5", "Ann", "M", "U", 12},
        // A day name shorter than three characters gives a shorter weekday, or none.
        {"Ann-Ma-06-15-2007-14:03:22-M-U-12-3.33-.67-0-1.5", "Ann", "M", "U", 12},
        {"Ann--06-15-2007-14:03:22-M-U-12-3.33-.67-0-1.5", "Ann", "M", "U", 12},
    };
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = parseRecordLine(c.line);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->user, c.user);
        EXPECT_EQ(r->module, c.module);
        EXPECT_EQ(r->unit, c.unit);
        EXPECT_EQ(r->framesLeft, c.framesLeft);
    }
}

TEST(RecordLine, WeekdayOfFewerCharacters) {
    for (const char* weekday :
         {"Fri", "Ma", "S", "", "mi\u00E9", "\u041F\u043E\u043D", "\u661F\u671F\u4E00", "\u041F\u043D"}) {
        std::string line = std::string("Ann-") + weekday + "-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5";
        SCOPED_TRACE(line);
        auto r = parseRecordLine(line);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->weekday, weekday);
        EXPECT_EQ(r->user, "Ann");
        EXPECT_EQ(r->day, 15);
        EXPECT_EQ(r->year, 2007);
        EXPECT_EQ(r->secondOfDay, 14 * 3600 + 3 * 60 + 22);
        EXPECT_DOUBLE_EQ(r->minutes, 1.5);
    }
    EXPECT_FALSE(parseRecordLine("Ann-Frid-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5"));
}

TEST(RecordLine, KnownNamesSettleTheSplit) {
    KnownNames known;
    known.unitsOf["Grammar-Basics"] = {"Commas", "Full-stops"};
    known.unitsOf["Grammar"] = {"Basics-Commas"};
    known.unitsOf["Maths"] = {};  // units list not readable: the module alone is known
    known.unitsOf["Odd"] = {"Unit-"};
    struct Case {
        const char* middleAndFrames;
        const char* module;
        const char* unit;
        int framesLeft;
    } cases[] = {
        {"Grammar-Basics-Full-stops-3", "Grammar-Basics", "Full-stops", 3},  // known pair
        {"Grammar-Basics-Commas-3", "Grammar", "Basics-Commas", 3},          // two known pairs: the leftmost split
        {"Grammar-Basics-Colons-3", "Grammar", "Basics-Colons", 3},          // known modules only: the leftmost
        {"Maths-Times-tables-3", "Maths", "Times-tables", 3},
        {"Other-Mod-Unit-3", "Other", "Mod-Unit", 3},  // nothing known: the first hyphen
        {"Odd-Unit--3", "Odd", "Unit-", 3},            // the known pair beats a negative count
        {"Odd-Other--3", "Odd", "Other", -3},
    };
    for (const Case& c : cases) {
        std::string line = std::string("Ann-Fri-06-15-2007-14:03:22-") + c.middleAndFrames + "-4-0-0-1";
        SCOPED_TRACE(line);
        auto r = parseRecordLine(line, known);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->module, c.module);
        EXPECT_EQ(r->unit, c.unit);
        EXPECT_EQ(r->framesLeft, c.framesLeft);
    }
}

TEST(RecordLine, RefusesWhatIsNoRecordLine) {
    const char* const lines[] = {
        "",
        "hello",
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0",       // a number short
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.",    // torn in a number
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-",      // torn after a hyphen
        "Ann-Fri-06-15-2007-14:03:2",                                     // torn in the time
        "Ann-Fri-06-15-2007-14:03:22-GrammarCommas-12-3.33-.67-0-1.5",    // no module/unit hyphen
        "Ann-Fri-13-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5",   // month 13
        "Ann-Fri-02-30-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5",   // 30 February
        "Ann-Fri-06-15-2007-24:03:22-Grammar-Commas-12-3.33-.67-0-1.5",   // hour 24
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-0",     // no time counted
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3,33-.67-0-1.5",   // comma decimal sign
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-1.5-3.33-.67-0-1.5",  // frames not whole
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.3.3-.67-0-1.5",
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-1e5-.67-0-1.5",
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12--3.33-.67-0-1.5",    // negative rate
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-99999-3.33-.67-0-1.5",  // beyond a 16-bit count
        // A torn line with the next record glued on.
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.3Ann-Fri-06-15-2007-14:05:00-Grammar-Commas-12-3.33-.67-0-1.5",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(parseRecordLine(line));
    }
}

TEST(RecordLog, PlainLogCountsSkippedLinesAndTakesEveryLineEnd) {
    std::string log =
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5\r\n"
        "torn-Fri-06-15\r\n"
        "Ann-Sat-06-16-2007-14:03:22-Grammar-Commas-12-4-.67-0-1.5\n"
        "\r\n"
        "Ann-Sun-06-17-2007-14:03:22-Grammar-Commas-12-5-.67-0-1.5\r"
        "garbage\xff\x01\r\n"
        "Ann-Mon-06-18-2007-14:03:22-Grammar-Commas-12-6-.67-0-1.5";  // the last line without its end
    LogData data = readPlainLog(log);
    ASSERT_EQ(data.runs.size(), 4u);
    EXPECT_DOUBLE_EQ(data.runs[3].rightPerMinute, 6);
    EXPECT_EQ(data.lines, 6u);  // the empty line is not counted
    EXPECT_EQ(data.skipped, 2u);
    EXPECT_EQ(data.skippedLines, (std::vector<std::size_t>{2, 6}));
}

// The program writes a line in Windows-1252 when every character fits, else in UTF-8; each line
// is read by the rule on its own, so one log can hold both.
TEST(RecordLog, EachLineIsReadByTheTextRuleOnItsOwn) {
    const std::string log =
        "\xEF\xBB\xBF"  // a byte-order mark, as an editor may have saved the file
        "Zo\xEB-Mon-06-18-2007-14:03:22-G\xE9ographie-\xC9t\xE9-12-6-.67-0-1\r\n"
        "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD-Mon-06-18-2007-14:05:00-G\xC3\xA9ographie-\xD0\xA0\xD0\xB5\xD0\xBA\xD0\xB8-3-"
        "6-.67-0-1\r\n"
        "Ren\xE9-Mon-06-18-2007-14:07:00-\xDC"
        "bungen-Z\xE4hlen-3-6-.67-0-1\r\n";
    const std::string key = "VTR";
    std::string enciphered;
    for (std::size_t start = 3, end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
        enciphered += encryptline(log.substr(start, end - start), key) + "\r\n";
    for (const LogData& data : {readPlainLog(log), readEncipheredLog(enciphered, key)}) {
        ASSERT_EQ(data.runs.size(), 3u);
        EXPECT_EQ(data.skipped, 0u);
        EXPECT_EQ(data.runs[0].user, "Zo\u00EB");
        EXPECT_EQ(data.runs[0].module, "G\u00E9ographie");
        EXPECT_EQ(data.runs[0].unit, "\u00C9t\u00E9");
        EXPECT_EQ(data.runs[1].user, "\u0418\u0432\u0430\u043D");
        EXPECT_EQ(data.runs[1].module, "G\u00E9ographie");
        EXPECT_EQ(data.runs[1].unit, "\u0420\u0435\u043A\u0438");
        EXPECT_EQ(data.runs[2].user, "Ren\u00E9");
        EXPECT_EQ(data.runs[2].module, "\u00DCbungen");
        EXPECT_EQ(data.runs[2].unit, "Z\u00E4hlen");
    }
}

TEST(RecordLog, SkippedLineNumbersAreCappedButAllCounted) {
    std::string log;
    for (int i = 0; i < 500; ++i) log += "junk\r\n";
    LogData data = readPlainLog(log);
    EXPECT_EQ(data.skipped, 500u);
    EXPECT_EQ(data.skippedLines.size(), 20u);
    EXPECT_TRUE(data.runs.empty());
}

TEST(RecordLog, EncipheredLogDeciphersLineByLine) {
    const std::string key = "VTR";
    const std::string lines[] = {
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5",
        // Names with characters the cipher turns into a line feed or a carriage return.
        std::string("Ren\xe9-Sat-06-16-2007-09:00:00-Fran\xe7") + "ais-" + highCodes() + "-12-4-0-0-1",
    };
    std::string log;
    for (const std::string& l : lines) log += encryptline(l, key) + "\r\n";
    ASSERT_NE(encryptline(lines[1], key).find_first_of("\r\n"), std::string::npos);  // the case is real
    log += "not enciphered at all\r\n";
    LogData data = readEncipheredLog(log, key);
    ASSERT_EQ(data.runs.size(), 2u);
    EXPECT_EQ(data.runs[0].unit, "Commas");
    // The deciphered line is Windows-1252: its names come out as text.
    EXPECT_EQ(data.runs[1].user, "Ren\u00E9");
    EXPECT_EQ(data.runs[1].module, "Fran\u00E7ais");
    EXPECT_EQ(data.runs[1].unit, decodeText(highCodes(), TextCode::Cp1252));
    EXPECT_EQ(data.skipped, 1u);
}

TEST(RecordLog, EncipheredLineHoldingCrLfIsJoinedAgain) {
    const std::string key = "VTR";
    // Find a unit name whose enciphered line holds CR LF.
    std::string line;
    for (int a = 128; a < 256 && line.empty(); ++a)
        for (int b = 128; b < 256 && line.empty(); ++b) {
            std::string candidate = std::string("Ann-Fri-06-15-2007-14:03:22-M-U") + char(a) + char(b) + "-1-2-0-0-1";
            if (encryptline(candidate, key).find("\r\n") != std::string::npos) line = candidate;
        }
    ASSERT_FALSE(line.empty());
    std::string log =
        encryptline(line, key) + "\r\n" + encryptline("Ann-Fri-06-15-2007-14:03:22-M-U-1-2-0-0-1", key) + "\r\n";
    LogData data = readEncipheredLog(log, key);
    ASSERT_EQ(data.runs.size(), 2u);
    EXPECT_EQ(data.runs[0].unit, decodeByRule(line.substr(30, 3)));
    EXPECT_EQ(data.skipped, 0u);
}

// Torn, cut and garbled forms of record lines never crash the reader, and whatever it still
// takes as a record is a sound one.
TEST(RecordLine, SurvivesMangledLines) {
    const std::string base[] = {
        "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5",
        "Mary-Jane-Tue-10-20-2026-16:06:44-Lang-Arts-Verbs-Past--3-36-6-1-1",
    };
    unsigned seed = 7;
    auto next = [&seed](unsigned below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    std::size_t taken = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string line = base[i % 2];
        switch (next(4)) {
            case 0:
                line = line.substr(0, next(static_cast<unsigned>(line.size())));
                break;  // torn
            case 1:
                line[next(static_cast<unsigned>(line.size()))] = static_cast<char>(next(256));
                break;
            case 2:
                line.insert(next(static_cast<unsigned>(line.size())), 1, '-');
                break;
            case 3:
                line = line.substr(next(static_cast<unsigned>(line.size()))) + base[next(2)];
                break;  // glued
        }
        if (auto r = parseRecordLine(line)) {
            ++taken;
            EXPECT_GT(r->minutes, 0) << line;
            EXPECT_GE(r->rightPerMinute, 0) << line;
            EXPECT_GE(r->month, 1) << line;
            EXPECT_LE(r->month, 12) << line;
            EXPECT_LT(r->secondOfDay, 86400) << line;
            EXPECT_LE(r->weekday.size(), 3u) << line;
        }
    }
    EXPECT_GT(taken, 0u);
}

namespace {
// The bytes of a log handed on at most size bytes at a time, as a file read in pieces.
LogSource dribble(std::string_view bytes, std::size_t size) {
    return [bytes, size](char* into, std::size_t room) mutable {
        std::size_t n = std::min({room, size, bytes.size()});
        bytes.copy(into, n);
        bytes.remove_prefix(n);
        return n;
    };
}
LogData streamed(bool enciphered, std::string_view bytes, std::size_t size, const std::string& key) {
    LogData data;
    auto keep = [&data](RunRecord&& r) { data.runs.push_back(std::move(r)); };
    LineCounts counts = enciphered ? streamEncipheredLog(dribble(bytes, size), key, {}, keep)
                                   : streamPlainLog(dribble(bytes, size), {}, keep);
    static_cast<LineCounts&>(data) = counts;
    return data;
}
std::string summaryOf(const LogData& data) {
    std::string s = std::to_string(data.lines) + " lines, skipped";
    for (std::size_t n : data.skippedLines) s += " " + std::to_string(n);
    for (const RunRecord& r : data.runs) s += "; " + r.user + "/" + r.module + "/" + r.unit;
    return s;
}
}  // namespace

// A log read a piece at a time, every line end and byte-order mark falling across a piece's
// end, reads as the whole of it does.
TEST(RecordLog, ReadInPiecesReadsAsWhole) {
    const std::string key = "VTR";
    std::string crLfInside;  // a line whose enciphered text holds CR LF
    for (int a = 128; a < 256 && crLfInside.empty(); ++a)
        for (int b = 128; b < 256 && crLfInside.empty(); ++b) {
            std::string candidate = std::string("Bo-Fri-06-15-2007-14:03:22-M-U") + char(a) + char(b) + "-1-2-0-0-1";
            if (encryptline(candidate, key).find("\r\n") != std::string::npos) crLfInside = candidate;
        }
    ASSERT_FALSE(crLfInside.empty());
    const std::string run = "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5";
    struct Case {
        const char* what;
        bool enciphered;
        std::string log;
        std::string read;
    } cases[] = {
        {"every line end", false, "\xEF\xBB\xBF" + run + "\r\n\r\rtorn\n\n" + run + "\r" + run + "\n\r\n" + run,
         "5 lines, skipped 4; Ann/Grammar/Commas; Ann/Grammar/Commas; Ann/Grammar/Commas; Ann/Grammar/Commas"},
        {"a lone CR at the very end", false, run + "\r", "1 lines, skipped; Ann/Grammar/Commas"},
        {"CR LF inside an enciphered line", true,
         encryptline(run, key) + "\r\n" + encryptline(crLfInside, key) + "\r\n\r\nplain\r\n" + encryptline(run, key),
         "4 lines, skipped 5; Ann/Grammar/Commas; Bo/M/" + decodeByRule(crLfInside.substr(29, 3)) +
             "; Ann/Grammar/Commas"},
        {"an unreadable piece last", true, encryptline(run, key) + "\r\nplain\r\n",
         "2 lines, skipped 2; Ann/Grammar/Commas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LogData whole = c.enciphered ? readEncipheredLog(c.log, key) : readPlainLog(c.log);
        EXPECT_EQ(summaryOf(whole), c.read);
        for (std::size_t size : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7), c.log.size()}) {
            SCOPED_TRACE(size);
            EXPECT_EQ(summaryOf(streamed(c.enciphered, c.log, size, key)), summaryOf(whole));
        }
    }
}

// A line too long to be a record line is counted and skipped without being held, and the lines
// after it read as before.
TEST(RecordLog, OverlongLinesAreSkippedAndCounted) {
    const std::string key = "VTR";
    const std::string run = "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5";
    const std::string plain = run + "\r\n" + std::string(kLongestRecordLine + 5, 'x') + "\r" + run + "\r\n";
    const std::string enciphered =
        std::string(kCipherMaxLength + 1, 'x') + "\r\n" + encryptline(run, key) + "\r\n" + run + "\r\n";
    for (std::size_t size : {std::size_t(4096), std::size_t(1) << 20}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(summaryOf(streamed(false, plain, size, key)),
                  "3 lines, skipped 2; Ann/Grammar/Commas; Ann/Grammar/Commas");
        EXPECT_EQ(summaryOf(streamed(true, enciphered, size, key)), "3 lines, skipped 1 3; Ann/Grammar/Commas");
    }
}
