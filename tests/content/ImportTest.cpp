// Making a unit from a question and answer table: the unit file, its line in the unit list and
// the module's line in modules.txt, written whole or not at all; and every table the drill could
// not use refused with its row and column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/ContentProblems.h"
#include "files/LineCipher.h"
#include "files/UnitFile.h"
#include "platform/ProgramError.h"
#include "tests/content/ContentWorld.h"
#include "tools/content/Import.h"

namespace {

using Lines = std::vector<std::string>;
constexpr const char* kKey = "VTR";

// Each test has a temporary folder with the table beside the content folder, not inside it.
// Snapshots of content() leave the table out; those of dir.path() take it in.
class Import : public ::testing::Test {
protected:
    std::string content() const { return dir / "content"; }
    // Tables share one name by default, so a new request overwrites the bytes of the one before.
    // ImportRequest holds only the path: the table has to be on the disk as wanted when
    // importTable is called.
    std::string table(const std::string& bytes, const std::string& name = "cards.tsv") {
        writeFile(dir / name, bytes);
        return dir / name;
    }
    ImportRequest request(const std::string& bytes, const std::string& module = "Maths",
                          const std::string& unit = "Times") {
        ImportRequest r;
        r.table = table(bytes);
        r.content = content();
        r.module = module;
        r.unit = unit;
        return r;
    }
    std::string file(const std::string& rel) const { return readFile(dir / ("content/" + rel)); }
    void makeContent(const std::string& modules) {
        makeFolder(content());
        writeFile(dir / "content/modules.txt", modules);
    }
    // The unit as the drill program reads it.
    std::unique_ptr<UnitDeck> drilled(const std::string& module, const std::string& unit, bool encrypted = false) {
        const ContentPlace place{content(), kKey, encrypted, encrypted ? ".enc" : ".txt"};
        const UnitName name{module, unit};
        auto d = std::make_unique<UnitDeck>();
        FirstErrorThrown problems;
        // Both passes work on the same deck. Any answer reported as too long fails the test, so an
        // imported unit must fit the drill and not merely match the expected bytes.
        countUnit(disk, place, name, *d, problems);
        int longAnswers = 0;
        loadUnit(disk, place, name, *d, [&](int, const std::string&) { ++longAnswers; });
        EXPECT_EQ(longAnswers, 0);
        return d;
    }

    TempFolder dir;
    PosixDisk disk;
};

TEST_F(Import, WritesTheUnitItsLineInTheUnitListAndTheModulesLine) {
    // The second row has a line break inside each quoted field, so it spans three lines of the
    // table and gives two question lines and two answer lines.
    ImportRequest r = request("What is 7 x 8?\t56\r\n\"Two\nlines\"\t\"a\nb\"\r\n");
    r.aim = "30";
    r.noskip = true;
    ImportResult result = importTable(disk, kKey, r);
    EXPECT_EQ(result.unitFile, content() + "/Maths/Times.txt");
    EXPECT_EQ(result.frames, 2);
    EXPECT_TRUE(result.addedUnit);
    EXPECT_TRUE(result.addedModule);
    // An id opens the first frame, stands between frames and closes the last. With noskip set,
    // that word takes the place of the closing id, as norand takes the place of the opening one in
    // the second unit below.
    EXPECT_EQ(file("Maths/Times.txt"),
              crlf({"30", "id", "What is 7 x 8?", "ans", "56", "id", "Two", "lines", "ans", "a", "b", "noskip"}));
    EXPECT_EQ(file("Maths/units.txt"), "Times\r\n");
    EXPECT_EQ(file("modules.txt"), "Maths\r\n");

    auto d = drilled("Maths", "Times");
    EXPECT_EQ(d->framecount, 2);
    EXPECT_FALSE(d->removable);
    EXPECT_TRUE(d->shuffle);
    // In the deck the question is one string with its lines joined by a carriage return, while the
    // answer keeps one entry for each line.
    EXPECT_EQ(d->frames[1].question, "Two\rlines");
    EXPECT_EQ(d->frames[1].answers[1], "b");

    // A second unit of the module: one more line in its list, modules.txt as it was.
    ImportRequest second = request("q\ta\r\n", "Maths", "Squares");
    second.norand = true;
    result = importTable(disk, kKey, second);
    EXPECT_TRUE(result.addedUnit);
    EXPECT_FALSE(result.addedModule);
    EXPECT_EQ(file("Maths/Squares.txt"), crlf({"0", "norand", "q", "ans", "a", "id"}));
    EXPECT_EQ(file("Maths/units.txt"), "Times\r\nSquares\r\n");
    EXPECT_EQ(file("modules.txt"), "Maths\r\n");
    EXPECT_FALSE(drilled("Maths", "Squares")->shuffle);
}

TEST_F(Import, AHeaderRowIsNoFrameAndEmptyFieldsAreNoLines) {
    // With header set the first row is dropped. The next has an empty question and the last an
    // empty answer: each still makes a frame, but the empty field adds no line, so the first frame
    // is id, ans and the answer.
    ImportRequest r = request("Question\tAnswer\r\n\tonly an answer\r\nonly a question\t\r\n");
    r.header = true;
    r.aim = "12.5 a minute";
    importTable(disk, kKey, r);
    EXPECT_EQ(file("Maths/Times.txt"),
              crlf({"12.5 a minute", "id", "ans", "only an answer", "id", "only a question", "ans", "id"}));
}

TEST_F(Import, AddsToListsThatExistKeepingTheirLines) {
    makeContent("Grammar\nLanguage\r\n");  // LF and CR LF: the lines stay, the ends become CR LF
    makeFolder(content() + "/Grammar");
    writeFile(content() + "/Grammar/units.txt", "Commas\r\n");
    writeFile(content() + "/Grammar/Commas.txt", crlf({"1", "id", "q", "ans", "id"}));
    importTable(disk, kKey, request("q\ta\r\n", "Grammar", "Verbs"));
    // Grammar was in the list already, so modules.txt keeps its bytes, mixed line ends included.
    // The import into a new module, Maths, is what rewrites it, and then every line ends in CR LF.
    EXPECT_EQ(file("modules.txt"), "Grammar\nLanguage\r\n");
    EXPECT_EQ(file("Grammar/units.txt"), "Commas\r\nVerbs\r\n");
    EXPECT_EQ(file("Grammar/Commas.txt"), crlf({"1", "id", "q", "ans", "id"}));
    importTable(disk, kKey, request("q\ta\r\n", "Maths", "Sums"));
    EXPECT_EQ(file("modules.txt"), "Grammar\r\nLanguage\r\nMaths\r\n");
}

TEST_F(Import, TextIsWrittenInWindows1252WhenItFitsAndTheListsKeepTheirCode) {
    // The same word in UTF-8 and in Windows-1252 ends up as the same bytes: 0xE9 before a tab is
    // not valid UTF-8, so it is taken as Windows-1252. Cyrillic letters have no place in that code
    // and stay UTF-8, without the byte order mark of the table.
    struct Case {
        const char* what;
        std::string table;
        std::string unitLine;  // line 3 of the unit file: the question
    } cases[] = {
        {"UTF-8 accents that fit", "caf\xC3\xA9\tcoffee\r\n", "caf\xE9"},
        {"Windows-1252 accents", "caf\xE9\tcoffee\r\n", "caf\xE9"},
        {"Cyrillic", "\xEF\xBB\xBF\xD0\x94\xD0\xB0\tcoffee\r\n", "\xD0\x94\xD0\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder here;
        ImportRequest r = request(c.table);
        // A folder for each case, so the unit Times is new every time and is not refused as
        // existing.
        r.content = here / "content";
        importTable(disk, kKey, r);
        EXPECT_EQ(readFile(here / "content/Maths/Times.txt"), crlf({"0", "id", c.unitLine, "ans", "coffee", "id"}));
    }

    // A module list in UTF-8 stays UTF-8; one in Windows-1252 stays so while the names fit, and
    // becomes UTF-8 as a whole when one does not.
    makeContent("G\xC3\xA9ographie\r\n");
    // The first letter of the new name is 0xC3 0x9C in UTF-8 and 0xDC in Windows-1252. The
    // expected literals are split before bungen because b is a hexadecimal digit and would be read
    // into the escape.
    importTable(disk, kKey, request("q\ta\r\n", "Übungen", "U"));
    EXPECT_EQ(file("modules.txt"),
              "G\xC3\xA9ographie\r\n\xC3\x9C"
              "bungen\r\n");
    writeFile(content() + "/modules.txt", "G\xE9ographie\r\n");
    importTable(disk, kKey, request("q\ta\r\n", "Übungen", "V"));
    EXPECT_EQ(file("modules.txt"),
              "G\xE9ographie\r\n\xDC"
              "bungen\r\n");
    // These letters do not fit Windows-1252, so the old lines are recoded along with the new one:
    // 0xE9 becomes 0xC3 0xA9 and 0xDC becomes 0xC3 0x9C. A list half in each code could not be
    // read rightly as either.
    importTable(disk, kKey, request("q\ta\r\n", "Уроки", "W"));
    EXPECT_EQ(file("modules.txt"),
              "G\xC3\xA9ographie\r\n\xC3\x9C"
              "bungen\r\nУроки\r\n");
    EXPECT_TRUE(pathExists(content() + "/Уроки/W.txt"));
}

TEST_F(Import, IntoEncipheredContentEverythingIsEnciphered) {
    // The switch line in the list decides that the import is enciphered; the request does not ask
    // for it. modules.txt itself stays plain, while unit lists and unit files are enciphered line
    // by line, each line without its CR LF.
    makeContent("ENCRYPT\r\nMaths\r\n");
    makeFolder(content() + "/Maths");
    writeFile(content() + "/Maths/units.enc", encryptline("Sums", kKey) + "\r\n");
    ImportRequest r = request("What is 7 x 8?\t56\r\n");
    r.aim = "30";
    ImportResult result = importTable(disk, kKey, r);
    EXPECT_TRUE(result.encrypted);
    EXPECT_EQ(result.unitFile, content() + "/Maths/Times.enc");
    Lines plain{"30", "id", "What is 7 x 8?", "ans", "56", "id"};
    Lines stored;
    for (const auto& line : plain) stored.push_back(encryptline(line, kKey));
    EXPECT_EQ(file("Maths/Times.enc"), crlf(stored));
    EXPECT_EQ(file("Maths/units.enc"), crlf({encryptline("Sums", kKey), encryptline("Times", kKey)}));
    EXPECT_EQ(file("modules.txt"), "ENCRYPT\r\nMaths\r\n");
    EXPECT_EQ(drilled("Maths", "Times", true)->frames[0].answers[0], "56");
}

TEST_F(Import, WritesOverAnExistingUnitOnlyWhenToldTo) {
    importTable(disk, kKey, request("old\tone\r\n"));
    // Covers the table too, which holds the old bytes now. The next request overwrites them, so
    // the old table is put back before the comparison and the new one written again before the
    // second import.
    const Snapshot before = snapshot(dir.path());
    ImportRequest again = request("new\tone\r\n");
    try {
        importTable(disk, kKey, again);
        FAIL() << "written over";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.description(), "The unit \"Times\" exists already (" + content() +
                                       "/Maths/units.txt names it); give --replace to write over it.");
    }
    writeFile(dir / "cards.tsv", "old\tone\r\n");
    EXPECT_EQ(snapshot(dir.path()), before);
    again.replace = true;
    writeFile(dir / "cards.tsv", "new\tone\r\n");
    ImportResult result = importTable(disk, kKey, again);
    // The name is in the list already, so replacing writes the unit file and adds no second line.
    EXPECT_FALSE(result.addedUnit);
    EXPECT_EQ(file("Maths/Times.txt"), crlf({"0", "id", "new", "ans", "one", "id"}));
    EXPECT_EQ(file("Maths/units.txt"), "Times\r\n");

    // A unit file that no list names is in the way as well.
    writeFile(content() + "/Maths/Loose.txt", crlf({"0", "id"}));
    try {
        importTable(disk, kKey, request("q\ta\r\n", "Maths", "Loose"));
        FAIL() << "written over";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.description(), "The unit \"Loose\" exists already (" + content() +
                                       "/Maths/Loose.txt is there); give --replace to write over it.");
    }
}

TEST_F(Import, RefusesATableTheDrillCouldNotUseWithItsRowAndColumn) {
    std::string tooMany;
    // i runs from 0 to 1500, so this is 1501 rows, one more than a unit holds.
    for (int i = 0; i <= 1500; ++i) tooMany += "q" + std::to_string(i) + "\ta\r\n";
    std::string longAnswer = "q\t\"";
    for (int i = 1; i <= 15; ++i) longAnswer += "line " + std::to_string(i) + (i < 15 ? "\n" : "\"\r\n");
    // The word ans is refused only in a question line; an answer line may be ans. An empty third
    // column passes: in that case the error is for row 2, which has text there, and not for row 1.
    struct Case {
        const char* what;
        std::string table;
        int line;
        std::string description;
    } cases[] = {
        {"a question line that is a marker", "ok\tfine\r\n\"first\nid\"\tx\r\n", 3,
         "row 2, column 1: the line \"id\" would end the question in the unit file; a question line cannot be id, "
         "norand, noskip or ans."},
        {"a question line ans", "ans\tx\r\n", 1,
         "row 1, column 1: the line \"ans\" would end the question in the unit file; a question line cannot be id, "
         "norand, noskip or ans."},
        {"an answer line that is a marker", "q\t\"a\nb\nnoskip\"\r\n", 3,
         "row 1, column 2: the line \"noskip\" would close the frame in the unit file; an answer line cannot be id, "
         "norand or noskip."},
        {"15 answer lines", "a\tb\r\n" + longAnswer, 2,
         "row 2, column 2: the answer has 15 lines; a frame shows at most 14 answer lines."},
        {"1501 rows", tooMany, 1501,
         "row 1501, column 1: the table has more than 1500 rows; a unit holds at most 1500 frames."},
        {"one column", "q\ta\r\nno answer column\r\n", 2,
         "row 2, column 1: the row has one column only; a row holds the question in column 1 and the answer in "
         "column 2, an empty answer as an empty column."},
        {"semicolons", "q;a\r\n", 1,
         "row 1, column 1: the row has one column only; a row holds the question in column 1 and the answer in "
         "column 2, an empty answer as an empty column. (Is the table separated by semicolons? Save it with commas "
         "or tabs.)"},
        {"a third column", "q\ta\t\r\nq\ta\tnote\r\n", 2,
         "row 2, column 3: the row has more than two columns; only the question (column 1) and the answer (column "
         "2) make a frame."},
        {"no rows", "\r\n\t\r\n", 0, "The table holds no rows."},
        {"no closing quote", "q\t\"a\r\n", 1,
         "row 1, column 2: the quoted field that begins here has no closing quote."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportRequest r = request(c.table);
        try {
            importTable(disk, kKey, r);
            ADD_FAILURE() << "imported";
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
            EXPECT_EQ(e.file(), r.table);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.description(), c.description);
        }
        // Even the content folder is not made, so a refused table leaves no trace, and every case
        // starts without one.
        EXPECT_FALSE(pathExists(content()));
    }
    // 1500 rows are a unit.
    std::string most = tooMany.substr(0, tooMany.rfind("q1500"));
    EXPECT_EQ(importTable(disk, kKey, request(most)).frames, 1500);
}

TEST_F(Import, RefusesNamesAndAimsTheContentCannotHold) {
    makeContent("Grammar\r\n");
    makeFolder(content() + "/Grammar");
    writeFile(content() + "/Grammar/units.txt", "Commas\r\n");
    struct Case {
        const char* what;
        // The last case counts bytes with the ending: 252 letters and .txt make 256, one over the
        // limit. A name that matches a listed one except for letter case is refused, so Grammar
        // and grammar cannot stand side by side.
        std::string module, unit, aim;
        std::string description;
    } cases[] = {
        {"a separator", "a/b", "U", "0", "The module name \"a/b\" cannot be used: it would lead outside its folder."},
        {"..", "M", "..", "0", "The unit name \"..\" cannot be used: it would lead outside its folder."},
        {"empty", "", "U", "0", "The module name is empty."},
        {"a blank at the end", "M", "Verbs ", "0",
         "The unit name \"Verbs \" begins or ends with a blank, which no learner can see."},
        {"the switch word", "Encrypt", "U", "0",
         "The module name \"Encrypt\" is the switch line of the module list, not a name."},
        {"a module only in letter case new", "grammar", "U", "0",
         content() + "/modules.txt names the module \"Grammar\", which differs from \"grammar\" only in letter case "
                     "or blanks; use the same name, or one that differs more."},
        {"a unit only in letter case new", "Grammar", "commas", "0",
         content() + "/Grammar/units.txt names the unit \"Commas\", which differs from \"commas\" only in letter "
                     "case or blanks; use the same name, or one that differs more."},
        {"the unit list's own name", "Grammar", "units", "0",
         "The unit name \"units\" cannot be used: its unit file would be the module's unit list itself."},
        {"the unit list's own name in other letter case", "Grammar", "Units", "0",
         "The unit name \"Units\" cannot be used: on a file system that ignores letter case, as FAT on a USB stick "
         "does, its unit file would be the module's unit list itself."},
        {"an aim without a number", "M", "U", "fast", "The aim \"fast\" does not begin with a number."},
        {"an aim after a blank", "M", "U", " 30", "The aim \" 30\" does not begin with a number."},
        {"a file name too long", "M", std::string(252, 'u'), "0",
         "The file name that the module and unit names make is 256 bytes long; a file name holds at most 255."},
    };
    // Taken once, since no case may change anything. The cases with the new module M would leave a
    // folder behind if it were made before the names and the aim were checked.
    const Snapshot before = snapshot(content());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportRequest r = request("q\ta\r\n", c.module, c.unit);
        r.aim = c.aim;
        try {
            importTable(disk, kKey, r);
            ADD_FAILURE() << "imported";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.description(), c.description);
        }
        EXPECT_EQ(snapshot(content()), before);
    }
}

TEST_F(Import, ListsThatAreFullAreRefused) {
    std::string modules;
    // M0 to M23 fill the list. The switch line is the 25th line but does not count as a module,
    // and it works from the end of the list too: the units of M0 below are read from units.enc.
    for (int i = 0; i < 24; ++i) modules += "M" + std::to_string(i) + "\r\n";
    makeContent(modules + "ENCRYPT\r\n");
    try {
        importTable(disk, kKey, request("q\ta\r\n", "One more", "U"));
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.description(),
                  content() + "/modules.txt names 24 modules already; the module screen has room for 24.");
    }
    makeFolder(content() + "/M0");
    std::string units;
    for (int i = 0; i < 24; ++i) units += encryptline("U" + std::to_string(i), kKey) + "\r\n";
    writeFile(content() + "/M0/units.enc", units);
    try {
        importTable(disk, kKey, request("q\ta\r\n", "M0", "One more"));
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.description(),
                  content() + "/M0/units.enc names 24 units already; the practice screen has room for 24.");
    }
}

TEST_F(Import, ALineThatCannotBeEncipheredIsRefusedWithItsRowAndColumn) {
    makeContent("ENCRYPT\r\n");
    // Enciphered under VTR, the second character meets 'R' (82): 0xB8 + 82 wraps to a line feed.
    ImportRequest r = request("fine\t\"ok\nx\xC2\xB8\"\r\n");
    try {
        importTable(disk, kKey, r);
        FAIL() << "imported";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.file(), r.table);
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.description(),
                  "row 1, column 2: the line cannot be enciphered: Enciphered, character 2 of the line becomes a line "
                  "feed (10), so the line would not read back as one line.");
    }
    EXPECT_FALSE(pathExists(content() + "/Maths"));

    // The position is a character of the field's text: "ж" and "и" take two bytes each in UTF-8.
    r = request("\xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C\tlife\r\n");
    try {
        importTable(disk, kKey, r);
        FAIL() << "imported";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.line(), 1);
        EXPECT_EQ(e.description(),
                  "row 1, column 1: the line cannot be enciphered: Enciphered, character 3 of the line becomes a "
                  "carriage return (13), so the line would not read back as one line.");
    }
    EXPECT_FALSE(pathExists(content() + "/Maths"));
}

// Any one disk operation failing: the content folder is as it was, or the import is whole.
TEST_F(Import, AFailureAnywhereLeavesTheFolderAsItWas) {
    makeContent("Grammar\r\nMaths\r\n");
    makeFolder(content() + "/Maths");
    writeFile(content() + "/Maths/units.txt", "Sums\r\n");
    writeFile(content() + "/Maths/Sums.txt", crlf({"0", "id", "q", "ans", "id"}));
    const std::string cards = table("7 x 8\t56\r\n");
    // Takes in the table as well. Each request made in run writes the same bytes there again, so
    // the comparison still holds.
    const Snapshot before = snapshot(dir.path());

    auto run = [&](FaultyDisk& faulty) {
        ImportRequest r = request("7 x 8\t56\r\n", "Maths", "Times");
        r.table = cards;
        return importTable(faulty, kKey, r);
    };
    int calls = 0;
    {
        PosixDisk real;
        FaultyDisk counting(real);
        TempFolder scratch;
        // The counting run works on a copy, so the folder under test is still without Times when
        // the failures begin.
        copyFolder(dir / "content", scratch / "content");
        ImportRequest r = request("7 x 8\t56\r\n", "Maths", "Times");
        r.table = cards;
        r.content = scratch / "content";
        importTable(counting, kKey, r);
        calls = counting.callCount();
    }
    ASSERT_GT(calls, 10);
    for (int at = 1; at <= calls; ++at)
        for (int number : {71, 61, 57}) {
            SCOPED_TRACE("operation " + std::to_string(at) + ", error " + std::to_string(number));
            bool failed = false;
            {
                PosixDisk real;
                FaultyDisk faulty(real);
                faulty.fail({std::nullopt, "", at, number, 1, 0});
                try {
                    run(faulty);
                } catch (const ProgramError& e) {
                    failed = true;
                    EXPECT_EQ(e.number(), number);
                }
            }
            // An operation may fail without the import failing. Then the unit and its line must
            // both be there, and they are taken out by hand, since the next round would otherwise
            // be refused because Times exists already. modules.txt needs no such care: Maths was
            // in it before.
            if (failed) {
                EXPECT_EQ(snapshot(dir.path()), before);
            } else {
                EXPECT_EQ(file("Maths/units.txt"), "Sums\r\nTimes\r\n");
                std::filesystem::remove(content() + "/Maths/Times.txt");
                writeFile(content() + "/Maths/units.txt", "Sums\r\n");
            }
        }
}

}  // namespace
