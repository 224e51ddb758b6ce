#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "SampleLog.h"
#include "chart/logic/Calendar.h"
#include "chart/logic/Content.h"
#include "chart/logic/CsvExport.h"
#include "chart/logic/Document.h"
#include "files/LineCipher.h"

using namespace chart;
namespace fs = std::filesystem;

namespace {
struct TempFolder {
    std::string path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vantaro-chart-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(path + "/" + name).parent_path());
        std::ofstream(path + "/" + name, std::ios::binary) << bytes;
    }
};
const std::string kKey = "VTR";
}  // namespace

TEST(Content, PlainContentFolder) {
    ContentInfo c = readContent(std::string(VANTARO_FIXTURES) + "/content", kKey);
    EXPECT_EQ(c.problem, "");
    EXPECT_FALSE(c.encrypted);
    ASSERT_EQ(c.known.unitsOf.size(), 2u);
    EXPECT_EQ(c.known.unitsOf.at("Grammar"), (std::set<std::string>{"Commas", "Full-stops"}));
    EXPECT_EQ(aimOf(c, "Grammar", "Commas", kKey), 40.0);
    EXPECT_EQ(aimOf(c, "Maths", "Times-tables", kKey), 60.0);
    EXPECT_FALSE(aimOf(c, "Grammar", "Full-stops", kKey));  // listed, but no unit file
}

TEST(Content, EncipheredContentFolder) {
    TempFolder t;
    t.write("modules.txt", "Lang-Arts\r\nencrypt\r\n");
    t.write("Lang-Arts/units.enc", encryptline("Verbs-Past", kKey) + "\r\n" + encryptline("Nouns", kKey) + "\r\n");
    t.write("Lang-Arts/Verbs-Past.enc", encryptline("2.5 a minute", kKey) + "\r\n" + encryptline("id", kKey) + "\r\n");
    t.write("Lang-Arts/Nouns.enc", encryptline("no number", kKey) + "\r\n");
    ContentInfo c = readContent(t.path, kKey);
    EXPECT_TRUE(c.encrypted);
    ASSERT_EQ(c.known.unitsOf.count("Lang-Arts"), 1u);
    EXPECT_EQ(c.known.unitsOf.at("Lang-Arts"), (std::set<std::string>{"Verbs-Past", "Nouns"}));
    EXPECT_EQ(aimOf(c, "Lang-Arts", "Verbs-Past", kKey), 2.5);
    EXPECT_EQ(aimOf(c, "Lang-Arts", "Nouns", kKey), 0.0);

    // The known names split "Lang-Arts-Verbs-Past" at the right hyphen.
    t.write("data/record.txt", "Ann-Fri-06-15-2007-14:03:22-Lang-Arts-Verbs-Past-12-3.33-.67-0-1.5\r\n");
    LoadedLog withNames = loadLog(t.path, false, kKey, c.known);
    ASSERT_EQ(withNames.data.runs, 1u);
    EXPECT_EQ(withNames.data.pairs[0].pair.module, "Lang-Arts");
    EXPECT_EQ(withNames.data.pairs[0].pair.unit, "Verbs-Past");
    LoadedLog without = loadLog(t.path, false, kKey, {});
    EXPECT_EQ(without.data.pairs[0].pair.module, "Lang");
}

TEST(Content, MissingModuleListIsSaid) {
    TempFolder t;
    ContentInfo c = readContent(t.path, kKey);
    EXPECT_NE(c.problem.find("modules.txt"), std::string::npos);
    EXPECT_TRUE(c.known.empty());
}

TEST(LogFile, PlainEncipheredAndMissing) {
    TempFolder t;
    LoadedLog none = loadLog(t.path, false, kKey, {});
    EXPECT_NE(none.problem.find("No record log"), std::string::npos);
    EXPECT_EQ(statusLine(none), none.problem);

    const std::string line = "Ann-Fri-06-15-2007-14:03:22-Grammar-Commas-12-3.33-.67-0-1.5";
    t.write("data/record.enc", encryptline(line, kKey) + "\r\n");
    LoadedLog enc = loadLog(t.path, false, kKey, {});  // no plain log: the enciphered one
    EXPECT_TRUE(enc.enciphered);
    ASSERT_EQ(enc.data.runs, 1u);
    EXPECT_EQ(enc.data.pairs[0].pair.unit, "Commas");

    t.write("data/record.txt", line + "\r\n");
    EXPECT_EQ(statusLine(loadLog(t.path, false, kKey, {})), "record.txt: 1 run in 1 line");
    t.write("data/record.txt", line + "\r\nbroken\r\n" + line + "\r\n");
    LoadedLog plain = loadLog(t.path, false, kKey, {});
    EXPECT_FALSE(plain.enciphered);
    EXPECT_EQ(plain.data.runs, 2u);
    EXPECT_EQ(statusLine(plain), "record.txt: 2 runs in 3 lines, 1 line skipped (not a record line: 2)");
    EXPECT_TRUE(loadLog(t.path, true, kKey, {}).enciphered);
    // The data subfolder itself given as the data folder.
    EXPECT_EQ(loadLog(t.path + "/data", false, kKey, {}).data.runs, 2u);
    // A wrong key reads nothing, and says so.
    LoadedLog wrongKey = loadLog(t.path, true, "ABC", {});
    EXPECT_EQ(wrongKey.data.runs, 0u);
    EXPECT_EQ(wrongKey.data.skipped, 1u);
}

// Each file is read by the text rule on its own bytes (deciphered, for enciphered content), and a
// name is part of a path as it is: a Windows-1252 list names a folder spelt in UTF-8.
// The CSV of every run reads the runs again from the log: in date and time order however the log
// holds them, in one pass or in many, and without the runs written to the log after it was read.
TEST(LogFile, CsvOfEveryRunIsReadAgainInTimeOrder) {
    std::vector<std::string> lines;
    const int first = dayNumber(2026, 10, 5);
    for (int i = 0; i < 30; ++i) {
        const int day = first + i / 2;
        // Falling right answers: the celeration minimum flags days.
        lines.push_back(
            chart::testing::recordLine("Ann", day, 36000 + (i % 2) * 60, "Grammar", "Commas", 3, 40 - i, i % 4, 0, 60));
        if (i == 7)  // another run in the same second: log order decides between them
            lines.push_back(chart::testing::recordLine("Ann", day, 36060, "Grammar", "Commas", 3, 5, 5, 0, 60));
        if (i % 4 == 0)
            lines.push_back(chart::testing::recordLine("Ann", day, 40000, "Maths", "Facts", 3, 9, 1, 0, 60));
    }
    std::vector<std::string> shuffled = lines;
    for (std::size_t i = 0; i < shuffled.size(); ++i) std::swap(shuffled[i], shuffled[(i * 17 + 5) % shuffled.size()]);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool enciphered;
        bool inTimeOrder;
    } cases[] = {
        {"in time order", lines, false, true},
        {"out of time order", shuffled, false, false},
        {"enciphered, out of time order", shuffled, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        std::string log;
        for (const std::string& l : c.lines) log += (c.enciphered ? encryptline(l, kKey) : l) + "\r\n";
        t.write(c.enciphered ? "data/record.enc" : "data/record.txt", log);
        LoadedLog loaded = loadLog(t.path, false, kKey, {});
        ASSERT_EQ(loaded.problem, "");
        const Pair pair = pairsOf(loaded.data).at(0);
        ASSERT_EQ(loaded.data.find(pair.module, pair.unit)->inTimeOrder, c.inTimeOrder);
        const ChartInput input = chartInputFor(loaded, pair, std::nullopt, kKey, 0);
        const ChartFacts facts = chartFacts(input);
        ASSERT_FALSE(facts.flaggedDays.empty());
        std::string plain;
        for (const std::string& l : c.lines) plain += l + "\r\n";
        const std::string want = csvOf(runsOf(readPlainLog(plain).runs, pair.module, pair.unit),
                                       std::set<int>(facts.flaggedDays.begin(), facts.flaggedDays.end()));
        ASSERT_NE(want.find(",due\r\n"), std::string::npos);
        // A run the drill program adds after the chart read the log.
        std::ofstream(t.path + (c.enciphered ? "/data/record.enc" : "/data/record.txt"), std::ios::app)
            << (c.enciphered ? encryptline(c.lines[0], kKey) : c.lines[0]) << "\r\n";
        for (std::size_t rowsAPass : {std::size_t(1), std::size_t(2), std::size_t(5), kCsvRowsAPass}) {
            SCOPED_TRACE(rowsAPass);
            std::ostringstream out;
            EXPECT_TRUE(writeChartCsv(loaded, input, false, out, rowsAPass));
            EXPECT_EQ(out.str(), want);
        }
        {
            // A log rewritten since its opening, a run moved to another day: said, not written wrong.
            std::string moved = c.lines[0];
            moved[moved.find("-10-05-") + 5] = '9';  // Oct 9 instead of Oct 5
            std::string changed = log;
            const std::string original = c.enciphered ? encryptline(c.lines[0], kKey) : c.lines[0];
            changed.replace(changed.find(original), original.size(), c.enciphered ? encryptline(moved, kKey) : moved);
            t.write(c.enciphered ? "data/record.enc" : "data/record.txt", changed);
            std::ostringstream out;
            EXPECT_FALSE(writeChartCsv(loaded, input, false, out, 5));
            EXPECT_FALSE(writeChartCsv(loaded, input, false, out));
        }
        // A log gone by then is said, not written as a table without rows.
        fs::remove_all(t.path + "/data");
        std::ostringstream out;
        EXPECT_FALSE(writeChartCsv(loaded, input, false, out));
        EXPECT_TRUE(writeChartCsv(loaded, input, true, out));  // the best runs are held
    }
}

TEST(Content, NamesInAnyLanguageFromEitherCodeAndTheirFoldersInUtf8) {
    for (bool enciphered : {false, true}) {
        SCOPED_TRACE(enciphered ? "enciphered" : "plain");
        auto stored = [&](const std::string& line) { return enciphered ? encryptline(line, kKey) : line; };
        TempFolder t;
        t.write("modules.txt", std::string("\xEF\xBB\xBF") + "G\xC3\xA9ographie\r\n\xC3\x9C" + "bungen\r\n" +
                                   (enciphered ? "ENCRYPT\r\n" : ""));
        const std::string ext = enciphered ? ".enc" : ".txt";
        // Windows-1252: "Étés" and "Zählen"; UTF-8: "Уроки".
        t.write("G\u00E9ographie/units" + ext, stored("\xC9t\xE9s") + "\r\n" + stored("Z\xE4hlen") + "\r\n");
        t.write("\u00DCbungen/units" + ext, stored("\xD0\xA3\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB8") + "\r\n");
        // A byte-order mark, which a plain file can have (enciphered, it would break the line).
        const std::string aim = enciphered ? "12 a minute"
                                           : "\xEF\xBB\xBF"
                                             "12 a minute";
        t.write("G\u00E9ographie/\u00C9t\u00E9s" + ext, stored(aim) + "\r\n" + stored("id") + "\r\n");
        ContentInfo c = readContent(t.path, kKey);
        EXPECT_EQ(c.problem, "");
        EXPECT_EQ(c.encrypted, enciphered);
        EXPECT_EQ(c.known.unitsOf.at("G\u00E9ographie"), (std::set<std::string>{"\u00C9t\u00E9s", "Z\u00E4hlen"}));
        EXPECT_EQ(c.known.unitsOf.at("\u00DCbungen"), (std::set<std::string>{"\u0423\u0440\u043E\u043A\u0438"}));
        EXPECT_EQ(aimOf(c, "G\u00E9ographie", "\u00C9t\u00E9s", kKey), 12.0);
    }
}
