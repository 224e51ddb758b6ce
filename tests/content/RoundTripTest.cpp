// Tables to units and back: a table in the form export writes comes back byte for byte, one in
// any other form comes back row for row; a unit made by import comes back byte for byte from its
// export; and every sample unit exported and imported again drills the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/ContentProblems.h"
#include "files/NumberForms.h"
#include "files/UnitFile.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"
#include "tests/content/ContentWorld.h"
#include "tools/content/Export.h"
#include "tools/content/Import.h"

namespace {

// Runs importTable and exportTable in process against files in a TempFolder and compares the
// results byte for byte or frame by frame. Expected tables are built here by tableText and
// inWindows1252 rather than taken from the export, so a slip made alike in both directions still
// shows. The RoundTrip fixture fills in the requests: importBytes turns a table into a unit,
// exportOf turns a unit back into records, and bytesOf joins those into the bytes of a table.
// Later tests start from the other end, with sample units or units written by hand, and check the
// warnings, options and errors of the export as well.
constexpr const char* kKey = "VTR";

// The rows of the tables, as text: a tab and a comma inside fields, quotes, fields of several
// lines (an empty one among them), accents, an empty answer.
const std::vector<std::vector<std::string>> kRows{
    {"Say \"please\"\tpolitely", "Sagen Sie \"bitte\", bitte"},
    {"Two\nlines", "Line one\nLine two\n\nLine four"},
    {"café au lait", "Milchkaffee für 3 €"},
    {"“quoted”, with a comma", "ß"},
    {"no answer", ""},
};

// Wraps the text in quotes and doubles each quote inside it, so a"b becomes "a""b". It quotes
// unconditionally; the callers decide whether a field needs it.
std::string quotedField(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The table written by hand: every field quoted where a spreadsheet quotes it.
std::string tableText(const std::vector<std::vector<std::string>>& rows, char separator, const std::string& rowEnd) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string& f = row[i];
            // The separator is one of the characters searched for, so the same field can differ
            // between the formats: the one ending in "with a comma" is quoted in CSV and bare in
            // TSV. An empty field stays bare.
            const bool quote = f.find_first_of(std::string{separator, '"', '\n'}) != std::string::npos;
            // The separator goes before each field but the first, so the row with the empty answer
            // still ends in one: "no answer," in CSV.
            text += (i ? std::string(1, separator) : "") + (quote ? quotedField(f) : f);
        }
        text += rowEnd;
    }
    return text;
}

// The text must hold only characters that Windows-1252 has, as kRows does; the Cyrillic and
// Chinese rows are therefore kept out of it.
std::string inWindows1252(const std::string& utf8) {
    // Line by line, as the files' lines: a line break is the same byte in both codes.
    std::string out;
    std::size_t start = 0;
    // The start may equal the size: after a final line break the last piece is empty, find gives
    // npos and the loop stops at the break. The CR of a row end stays in its piece and goes
    // through encodeCp1252 with it.
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        out += encodeCp1252(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so folders are not shared between tests. Cases
// looped over inside one test do share the folder, which is why those tests give each case a unit
// name of its own.
class RoundTrip : public ::testing::Test {
protected:
    std::string content() const { return dir / "content"; }
    // An empty folder argument means the fixture's own content folder. Module, aim and norand are
    // fixed here, so a test that imports the same table again by hand must repeat these values to
    // get the same unit file.
    ImportResult importBytes(const std::string& bytes, TableFormat format, const std::string& unit,
                             const std::string& folder = {}) {
        const std::string path = dir / (unit + (format == TableFormat::Tsv ? ".tsv" : ".csv"));
        writeFile(path, bytes);
        ImportRequest r;
        r.table = path;
        r.format = format;
        r.content = folder.empty() ? content() : folder;
        r.module = "Lessons";
        r.unit = unit;
        r.aim = "25 a minute";
        r.norand = true;
        return importTable(disk, kKey, r);
    }
    // The defaults match importBytes, so a unit just imported is found by its name alone. The
    // table is not written to disk; a test that wants it as a file writes bytesOf itself.
    ExportResult exportOf(const std::string& unit, TableFormat format, const std::string& folder = {},
                          const std::string& module = "Lessons") {
        ExportRequest r;
        r.content = folder.empty() ? content() : folder;
        r.module = module;
        r.unit = unit;
        r.format = format;
        return exportTable(disk, kKey, r);
    }
    // The tests expect CR LF after each row but a bare LF between the lines inside a field.
    static std::string bytesOf(const ExportResult& e) { return crlf(e.records); }

    TempFolder dir;
    PosixDisk disk;
};

// The expected encoding follows from the rows: kRows fits Windows-1252 and comes back in it, while
// the added row of Cyrillic and Chinese does not fit, so that table must come back as UTF-8 with a
// byte-order mark.
TEST_F(RoundTrip, ATableInTheFormExportWritesComesBackByteForByte) {
    std::vector<std::vector<std::string>> cyrillic = kRows;
    cyrillic.push_back({"Уроки", "李明"});
    struct Case {
        const char* what;
        TableFormat format;
        std::string bytes;
    } cases[] = {
        {"TSV in Windows-1252", TableFormat::Tsv, inWindows1252(tableText(kRows, '\t', "\r\n"))},
        {"CSV in Windows-1252", TableFormat::Csv, inWindows1252(tableText(kRows, ',', "\r\n"))},
        {"TSV in UTF-8 with a byte-order mark", TableFormat::Tsv, "\xEF\xBB\xBF" + tableText(cyrillic, '\t', "\r\n")},
        {"CSV in UTF-8 with a byte-order mark", TableFormat::Csv, "\xEF\xBB\xBF" + tableText(cyrillic, ',', "\r\n")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string unit = "Unit " + std::to_string(++n);
        importBytes(c.bytes, c.format, unit);
        EXPECT_EQ(bytesOf(exportOf(unit, c.format)), c.bytes);
    }
}

// All these tables hold the same kRows, so each must export as the one canonical table of its
// format: Windows-1252, CR LF after rows, LF inside fields.
TEST_F(RoundTrip, ATableInAnyOtherFormComesBackRowForRowInThatForm) {
    const std::string tsv = inWindows1252(tableText(kRows, '\t', "\r\n"));
    const std::string csv = inWindows1252(tableText(kRows, ',', "\r\n"));
    struct Case {
        const char* what;
        TableFormat format;
        std::string bytes;
        // A reference to tsv or csv above, which must outlive the cases.
        const std::string& canonical;
    } cases[] = {
        {"TSV in UTF-8", TableFormat::Tsv, tableText(kRows, '\t', "\r\n"), tsv},
        {"TSV in UTF-8 with a byte-order mark and LF rows", TableFormat::Tsv,
         "\xEF\xBB\xBF" + tableText(kRows, '\t', "\n"), tsv},
        {"CSV in Windows-1252 with LF rows", TableFormat::Csv, inWindows1252(tableText(kRows, ',', "\n")), csv},
        {"CSV in UTF-8, CR LF and LF rows mixed", TableFormat::Csv,
         tableText({kRows[0], kRows[1]}, ',', "\n") + tableText({kRows[2], kRows[3], kRows[4]}, ',', "\r\n"), csv},
        {"CSV with line breaks inside fields as CR LF", TableFormat::Csv,
         [] {
             std::string t = tableText(kRows, ',', "\r\n");
             std::string out;
             // Gives each LF that has no CR before it a CR, so "Two\nlines" becomes "Two\r\nlines"
             // while the row ends stay as they are. The look back is into t, not out, so both
             // breaks of the empty line in "Line two\n\nLine four" are changed.
             for (std::size_t i = 0; i < t.size(); ++i)
                 out += t[i] == '\n' && (i == 0 || t[i - 1] != '\r') ? std::string("\r\n") : std::string(1, t[i]);
             return out;
         }(),
         csv},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string unit = "Other " + std::to_string(++n);
        importBytes(c.bytes, c.format, unit);
        EXPECT_EQ(bytesOf(exportOf(unit, c.format)), c.canonical);
    }
}

// Here the unit file is what must survive, not the table: the third case goes in as UTF-8 with LF
// rows, so its export differs from the bytes imported, yet must make the same unit again.
TEST_F(RoundTrip, AUnitMadeByImportComesBackByteForByteFromItsExport) {
    const std::string cyrillic = "\xEF\xBB\xBF" + tableText({{"Да", "Yes\nJa"}, {"", "Нет"}}, '\t', "\r\n");
    struct Case {
        const char* what;
        TableFormat format;
        std::string bytes;
        bool norand, noskip;
        std::string aim;
    } cases[] = {
        {"Windows-1252, norand", TableFormat::Tsv, inWindows1252(tableText(kRows, '\t', "\r\n")), true, false, "25"},
        {"UTF-8, noskip", TableFormat::Tsv, cyrillic, false, true, "2.5 a minute"},
        {"both switches", TableFormat::Csv, tableText(kRows, ',', "\n"), true, true, "0"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string unit = "Made " + std::to_string(++n);
        const std::string path = dir / "table";
        writeFile(path, c.bytes);
        // The values are given by position, so they must keep the order of the fields of
        // ImportRequest.
        ImportRequest first{path, c.format, false, content(), "Lessons", unit, c.aim, c.norand, c.noskip, false};
        const ImportResult made = importTable(disk, kKey, first);

        const ExportResult exported = exportOf(unit, c.format);
        EXPECT_TRUE(exported.sameFile);
        // The aim is expected back as it was typed, such as "2.5 a minute" with its words,
        // followed by the switches in this fixed order.
        std::string options = "--aim " + shellWord(c.aim);
        if (c.norand) options += " --norand";
        if (c.noskip) options += " --noskip";
        EXPECT_EQ(exported.importOptions, options);

        writeFile(path, bytesOf(exported));
        // The copy keeps the path, where the exported table has just replaced the first one. Only
        // the content folder changes, so the second import cannot meet the first one's unit.
        ImportRequest again = first;
        again.content = dir / "again";
        const ImportResult remade = importTable(disk, kKey, again);
        EXPECT_EQ(readFile(remade.unitFile), readFile(made.unitFile));
    }
}

// Texts a spreadsheet would run as formulas, or whose first "'" it would drop: the table holds them
// after a "'" and the import takes it off again, so the unit comes back byte for byte.
TEST_F(RoundTrip, TextsASpreadsheetWouldRunComeBackExact) {
    // The last two rows also hold cells that must stay unguarded: "5-3" and "line\n=two" have
    // their special character after the start.
    const std::vector<std::vector<std::string>> texts{
        {"=HYPERLINK(\"http://evil.example/\",\"Ann\")", "+49 30 1234"},
        {"-ing forms", "@home"},
        {"\tindented", "-"},
        {"'=a guard of its own", "''-two"},
        {"'tis", "5-3"},
        {"=a\n-b\n@c", "line\n=two"},
    };
    // The table with every one of those cells after its "'".
    std::vector<std::vector<std::string>> typed = texts;
    // Only the first character of a cell counts, so "'tis" becomes "''tis" and "=a\n-b\n@c" gets a
    // single "'" in front of its first line.
    for (auto& row : typed)
        for (auto& cell : row)
            if (std::string("'=+-@\t").find(cell[0]) != std::string::npos) cell.insert(0, "'");
    for (TableFormat format : {TableFormat::Tsv, TableFormat::Csv}) {
        const bool tsv = format == TableFormat::Tsv;
        SCOPED_TRACE(tsv ? "TSV" : "CSV");
        // Those cells in quotes too, as the export writes them.
        const char separator = tsv ? '\t' : ',';
        std::string bytes;
        for (const auto& row : typed) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                const std::string& f = row[i];
                // tableText would leave a cell such as '-ing forms bare, so the table is built
                // here with a leading "'" as one more reason to quote.
                const bool quote =
                    f[0] == '\'' || f.find_first_of(std::string{separator, '"', '\n'}) != std::string::npos;
                bytes += (i ? std::string(1, separator) : "") + (quote ? quotedField(f) : f);
            }
            bytes += "\r\n";
        }
        const std::string unit = tsv ? "Formulas TSV" : "Formulas CSV";
        const ImportResult made = importBytes(bytes, format, unit);
        // The unit holds the texts, without the guards.
        const std::string file = readFile(made.unitFile);
        // The line break at the start of each text pins it to the beginning of a line, so a guard
        // left in the unit would make the search fail. The last one shows a cell of three lines
        // standing as three CR LF lines.
        for (const char* line : {"\n=HYPERLINK(", "\n-ing forms\r", "\n\tindented\r", "\n'=a guard", "\n''-two\r",
                                 "\n'tis\r", "\n=a\r\n-b\r\n@c\r"})
            EXPECT_NE(file.find(line), std::string::npos) << line;

        const ExportResult exported = exportOf(unit, format);
        EXPECT_TRUE(exported.sameFile);
        EXPECT_EQ(bytesOf(exported), bytes);  // each of those cells after its "'" again
        writeFile(dir / "again.table", bytesOf(exported));
        ImportRequest again;
        again.table = dir / "again.table";
        again.format = format;
        again.content = dir / "again";
        again.module = "Lessons";
        again.unit = unit;
        // The aim and norand repeat those of importBytes; with others the two unit files would
        // differ.
        again.aim = "25 a minute";
        again.norand = true;
        EXPECT_EQ(readFile(importTable(disk, kKey, again).unitFile), readFile(made.unitFile));
    }
}

// The frames as the drill program reads them, with the switches and the aim.
std::string drilledText(Disk& disk, const std::string& folder, const std::string& module, const std::string& unit) {
    const ContentPlace place{folder, kKey, false, ".txt"};
    const UnitName name{module, unit};
    auto d = std::make_unique<UnitDeck>();
    // Throws at the first problem, so a unit that cannot be read ends the test instead of giving a
    // partial text to compare.
    FirstErrorThrown problems;
    countUnit(disk, place, name, *d, problems);
    loadUnit(disk, place, name, *d, {});
    // A unit without an aim reads as 0 here, so the text does not tell a missing aim from an aim
    // of zero.
    std::string text = localeNumber(d->aim.value_or(0), '.') + (d->shuffle ? " shuffled" : " in order") +
                       (d->removable ? " removable\n" : " not removable\n");
    // Each question and answer line is closed by a bar, so the number of answer lines shows too: a
    // question q with answers a and b gives "q|a|b|".
    for (int i = 0; i < d->framecount; ++i) {
        text += d->frames[static_cast<std::size_t>(i)].question + "|";
        for (std::string_view a : d->frames[static_cast<std::size_t>(i)].answers) {
            text += a;
            text += '|';
        }
        text += "\n";
    }
    return text;
}

// The units come from the sample folder and are imported into the test's own, with nothing but the
// table and the export's importOptions to go by. If the options lost the aim or a switch, the
// drilled texts would differ.
TEST_F(RoundTrip, EverySampleUnitExportedAndImportedAgainDrillsTheSame) {
    const std::string sample = VANTARO_SAMPLE "/plain";
    struct Unit {
        const char* module;
        const char* unit;
        // Checked twice below: against what the export claims, and against whether the two files
        // really are equal. A false entry thus fails if the files turn out the same.
        bool sameFile;  // the markers stand where the import puts them
    } units[] = {
        {"Arithmetic", "Times tables", true},  {"Arithmetic", "Squares", false},   {"Arithmetic", "Fractions", true},
        {"Grammar", "Concision", true},        {"Grammar", "Verb forms", true},    {"Grammar", "Sentence repair", true},
        {"Vocabulary", "Word meanings", true}, {"Vocabulary", "Opposites", false}, {"Vocabulary", "Spelling", true},
    };
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        const ExportResult exported = exportOf(u.unit, TableFormat::Csv, sample, u.module);
        EXPECT_EQ(exported.sameFile, u.sameFile);
        EXPECT_TRUE(exported.warnings.empty());
        const std::string path = dir / "sample.csv";
        writeFile(path, bytesOf(exported));
        ImportRequest r;
        r.table = path;
        r.format = TableFormat::Csv;
        r.content = content();
        r.module = u.module;
        r.unit = u.unit;
        const std::string& o = exported.importOptions;
        // The cut below counts on this prefix of seven characters. From --aim '25 a minute'
        // --norand it takes what stands between position 7 and the next quote at 18, which is 25 a
        // minute.
        ASSERT_EQ(o.rfind("--aim '", 0), 0u) << o;
        r.aim = o.substr(7, o.find('\'', 7) - 7);
        r.norand = o.find("--norand") != std::string::npos;
        r.noskip = o.find("--noskip") != std::string::npos;
        const ImportResult made = importTable(disk, kKey, r);
        EXPECT_EQ(drilledText(disk, content(), u.module, u.unit), drilledText(disk, sample, u.module, u.unit));
        EXPECT_EQ(readFile(made.unitFile) == readFile(sample + "/" + u.module + "/" + u.unit + ".txt"), u.sameFile);
    }
}

// The plain and enciphered samples must hold the same unit, and kKey must open the enciphered one.
// The count of 36 frames is that of the sample, so it changes if the sample unit does.
TEST_F(RoundTrip, AnEncipheredUnitExportsAsPlainText) {
    const std::string sample = VANTARO_SAMPLE;
    const ExportResult plain = exportOf("Verb forms", TableFormat::Tsv, sample + "/plain", "Grammar");
    const ExportResult enciphered = exportOf("Verb forms", TableFormat::Tsv, sample + "/encrypted", "Grammar");
    EXPECT_EQ(enciphered.records, plain.records);
    EXPECT_EQ(enciphered.unitFile, sample + "/encrypted/Grammar/Verb forms.enc");
    EXPECT_EQ(enciphered.frames, 36);
}

TEST_F(RoundTrip, ExportRefusesWhatTheDrillRefusesInItsWords) {
    makeFolder(content());
    writeFile(content() + "/modules.txt", "M\r\n");
    makeFolder(content() + "/M");
    // The switch stands inside a question, on the fourth line of the file, which is the line the
    // export's error must name.
    writeFile(content() + "/M/U.txt", crlf({"30", "id", "q", "norand", "ans", "a", "id"}));
    std::string drill;
    try {
        FirstErrorThrown problems;
        UnitDeck deck;
        countUnit(disk, ContentPlace{content(), kKey, false, ".txt"}, UnitName{"M", "U"}, deck, problems);
    } catch (const ProgramError& e) {
        drill = e.description();
    }
    // Stays empty if countUnit did not throw; without this stop the comparison below would have no
    // refusal of the drill to hold the export to.
    ASSERT_FALSE(drill.empty());
    try {
        exportOf("U", TableFormat::Tsv, content(), "M");
        FAIL() << "exported";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.file(), content() + "/M/U.txt");
        EXPECT_EQ(e.line(), 4);
        EXPECT_EQ(e.description(), drill);
    }
    try {
        exportOf("Missing", TableFormat::Tsv, content(), "M");
        FAIL() << "exported";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.description(), "The unit file does not exist.");
    }
}

TEST_F(RoundTrip, ExportWarnsOfWhatTheImportCannotGiveBack) {
    makeFolder(content());
    writeFile(content() + "/modules.txt", "M\r\n");
    makeFolder(content() + "/M");
    // Frame 0 has one empty question line and one empty answer line; frame 1 gets 15 answer lines,
    // one more than the 14 the drill shows. Frames are counted from 0 in the warnings.
    std::vector<std::string> lines{"fast", "id", "", "ans", "", "id", "long", "ans"};
    for (int i = 1; i <= 15; ++i) lines.push_back("line " + std::to_string(i));
    lines.push_back("id");
    writeFile(content() + "/M/U.txt", crlf(lines));
    const ExportResult e = exportOf("U", TableFormat::Tsv, content(), "M");
    EXPECT_EQ(e.warnings, (std::vector<std::string>{
                              "frame 0 has one empty question line, which the table holds as no line.",
                              "frame 0 has one empty answer line, which the table holds as no line.",
                              "frame 1 has 15 answer lines; the drill shows the first 14, and the import refuses more.",
                          }));
    // The first line, "fast", holds no number, so the aim is given as 0. That and the lost lines
    // mean the import cannot make the same file.
    EXPECT_EQ(e.importOptions, "--aim 0");
    EXPECT_FALSE(e.sameFile);
}

}  // namespace
