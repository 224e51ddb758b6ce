// The content check on the bundled samples and on a folder for each kind of problem: each problem
// with its file and line, nothing else, and the summary last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/content/ContentWorld.h"
#include "tests/support/CheckFixtures.h"
#include "tests/support/TestName.h"
#include "tools/content/ContentCheck.h"
#include "tools/content/ContentTool.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string replaced(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find("{}")) != std::string::npos;) text.replace(at, 2, folder);
    return text;
}

class CheckFixtures : public ::testing::TestWithParam<CheckFixture> {};

TEST_P(CheckFixtures, ReportsEachProblemWithItsFileAndLineAndNothingElse) {
    const CheckFixture& f = GetParam();
    TempFolder dir;
    const std::string folder = dir / "content";
    writeFixture(f, folder);
    PosixDisk disk;
    const CheckReport report = checkContent(disk, "VTR", folder);
    std::vector<std::string> expected;
    for (const auto& line : f.report) expected.push_back(replaced(line, folder));
    EXPECT_EQ(linesOf(reportText(report)), expected);
    EXPECT_EQ(report.ends, f.ends);

    std::set<std::string> refused;
    for (const auto& p : report.problems)
        if (p.severity == Severity::Error) refused.insert(p.refused.substr(folder.size() + 1));
    EXPECT_EQ(refused, f.refused);

    // The command says the same and fails exactly on an error.
    ToolOutput output;
    EXPECT_EQ(runContentTool({"check", folder}, disk, "VTR", output), report.errors() > 0 ? 1 : 0);
    EXPECT_EQ(output.out, reportText(report));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CheckFixtures, ::testing::ValuesIn(checkFixtures()),
                         [](const ::testing::TestParamInfo<CheckFixture>& kind) {
                             return testNameOf(kind.param.name);
                         });

TEST(Check, TheBundledSamplesHaveNoErrorAndNoWarning) {
    PosixDisk disk;
    for (const char* sample : {"plain", "encrypted"}) {
        SCOPED_TRACE(sample);
        const CheckReport report = checkContent(disk, "VTR", std::string(VANTARO_SAMPLE "/") + sample);
        EXPECT_EQ(reportText(report), "3 modules, 9 units, 226 frames, 0 errors, 0 warnings\n");
    }
}

// Plain content made in other languages can hold many lines the cipher cannot take. It works as
// it stands, so the check says nothing of them, unless asked with --will-encrypt: then a note
// for each file, once, at the first such line, its position counted in characters.
TEST(Check, LinesTheCipherCannotTakeAreOneNoteAFileOnlyWhenAsked) {
    TempFolder dir;
    const std::string folder = dir / "content";
    const std::string spoon = "\xD0\xBB\xD0\xBE\xD0\xB6\xD0\xBA\xD0\xB0";  // ложка
    const std::string life = "\xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C";   // жизнь
    makeFolder(folder);
    makeFolder(folder + "/Words");
    writeFile(folder + "/modules.txt", "Words\r\n");
    writeFile(folder + "/Words/units.txt", crlf({"Commas", spoon}));
    writeFile(folder + "/Words/Commas.txt", crlf({"20", "id", "q", "ans", "a", "id"}));
    writeFile(folder + "/Words/" + spoon + ".txt",
              crlf({"20", "id", life, "ans", "life", "id", spoon, "ans", "spoon", "id"}));
    PosixDisk disk;
    const std::string plainSummary = "1 module, 2 units, 3 frames, 0 errors, 0 warnings";
    EXPECT_EQ(linesOf(reportText(checkContent(disk, "VTR", folder))), std::vector<std::string>{plainSummary});

    const std::vector<std::string> noted{
        folder +
            "/Words/units.txt:2: note: The line cannot be enciphered: Enciphered, character 1 of the line "
            "becomes a carriage return (13), so the line would not read back as one line. The encrypt command "
            "refuses the folder until it is changed.",
        folder + "/Words/" + spoon +
            ".txt:3: note: 2 lines of the file cannot be enciphered; the first, this one: Enciphered, character 3 of "
            "the line becomes a carriage return (13), so the line would not read back as one line. The encrypt "
            "command refuses the folder until they are changed.",
        plainSummary + ", 2 notes",
    };
    CheckOptions willEncrypt;
    willEncrypt.willEncrypt = true;
    const CheckReport report = checkContent(disk, "VTR", folder, willEncrypt);
    EXPECT_EQ(linesOf(reportText(report)), noted);
    EXPECT_EQ(report.errors(), 0);
    EXPECT_EQ(report.warnings(), 0);
    EXPECT_EQ(report.notes(), 2);

    // The command: notes are no errors; and the encrypt command refuses where the first note says.
    ToolOutput output;
    EXPECT_EQ(runContentTool({"check", "--will-encrypt", folder}, disk, "VTR", output), 0);
    EXPECT_EQ(output.out, reportText(report));
    output = {};
    EXPECT_EQ(runContentTool({"encrypt", folder}, disk, "VTR", output), 1);
    EXPECT_EQ(output.err, folder +
                              "/Words/units.txt:2: error: Enciphered, character 1 of the line becomes a carriage "
                              "return (13), so the line would not read back as one line.\n");

    // Enciphered content is enciphered already: nothing to note.
    EXPECT_EQ(reportText(checkContent(disk, "VTR", VANTARO_SAMPLE "/encrypted", willEncrypt)),
              "3 modules, 9 units, 226 frames, 0 errors, 0 warnings, 0 notes\n");
}

// Several problems in several files come in one run, in the order the drill program meets them.
TEST(Check, EveryProblemInOneRun) {
    TempFolder dir;
    const std::string folder = dir / "content";
    copyFolder(VANTARO_SAMPLE "/plain", folder);
    writeFile(folder + "/modules.txt", "Grammar\r\nArithmetic\r\nVocabulary\r\nHistory\r\n");
    writeFile(folder + "/Grammar/units.txt", "Concision\r\nVerb forms\r\nSentence repair\r\nConcision\r\n");
    writeFile(folder + "/Arithmetic/Squares.txt", "30\r\nid\r\nq\r\nid\r\nans\r\na\r\nid\r\nq\r\n");
    writeFile(folder + "/Vocabulary/Spelling.txt", "ten\r\nid\r\nq\r\nans\r\na\r\nid\r\n");
    PosixDisk disk;
    const CheckReport report = checkContent(disk, "VTR", folder);
    EXPECT_EQ(linesOf(reportText(report)),
              (std::vector<std::string>{
                  folder + "/Grammar/units.txt:4: error: The unit list names the unit \"Concision\" a second time "
                           "(first at line 1).",
                  folder + "/Arithmetic/Squares.txt:4: error: The marker word \"id\" stands among the question lines "
                           "of the frame that begins at line 3; a question line cannot be a marker word.",
                  folder + "/Arithmetic/Squares.txt:8: error: The file ends inside the frame that begins at line 8, "
                           "before its line \"ans\".",
                  folder + "/Vocabulary/Spelling.txt:1: warning: Line 1 holds no number at its start, so the aim is 0.",
                  folder + "/modules.txt:4: error: The module folder \"History\" does not exist.",
                  "4 modules, 9 units, 186 frames, 4 errors, 1 warning",
              }));
}

}  // namespace
