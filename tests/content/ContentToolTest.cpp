// The command line of vantaro-content: what each command prints, where, and its exit status
// (0 done, 1 problems found or nothing done, 2 a wrong command line).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Version.h"
#include "tests/content/ContentWorld.h"
#include "tools/content/ContentTool.h"

namespace {

using Args = std::vector<std::string>;

// Runs the tool in-process on a temporary folder. GoogleTest makes a new fixture object for each
// test, so no files or output carry over between tests. content() is just a path: the folder does
// not exist until a test or a command makes it, which lets tests check that a refused command
// created nothing.
class ContentTool : public ::testing::Test {
protected:
    int run(const Args& arguments) {
        // Cleared before the call, so out and err hold the text of the latest run alone when a
        // test makes several.
        output = {};
        return runContentTool(arguments, disk, "VTR", output);
    }
    std::string content() const { return dir / "content"; }

    TempFolder dir;
    PosixDisk disk;
    ToolOutput output;
};

TEST_F(ContentTool, HelpAndVersion) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(output.out, contentToolHelp());
    // rfind with position 0 can match at the start alone, so a result of 0 means that the help
    // begins with the usage text.
    EXPECT_EQ(output.out.rfind(contentToolUsage() + "\n", 0), 0u);
    EXPECT_EQ(output.out.rfind("usage: vantaro-content ", 0), 0u);
    // Each command: what it does, and an example of it.
    for (const std::string command :
         {"check FOLDER", "import TABLE", "export FOLDER", "encrypt FOLDER", "decrypt FOLDER"}) {
        SCOPED_TRACE(command);
        // An entry starts on a new line with two spaces, and two more follow its argument, so a
        // mention of the command inside a sentence does not match.
        const std::size_t at = output.out.find("\n  " + command + "  ");
        ASSERT_NE(at, std::string::npos);
        // The example repeats the command word without its argument: "check FOLDER" gives "check".
        const std::string example =
            "\n                    vantaro-content " + command.substr(0, command.find(' ')) + " ";
        EXPECT_NE(output.out.find(example, at), std::string::npos);
        std::size_t next = at + 1;  // the next command's entry, or the blank line after the last
        // A line that goes on with the same entry is indented by more than two spaces. The loop
        // passes over such lines and stops at the first line break followed by anything else, so
        // next marks the end of this entry.
        while ((next = output.out.find('\n', next + 1)) != std::string::npos &&
               output.out.compare(next, 3, "\n  ") == 0 && output.out[next + 3] == ' ') {
        }
        // The example must stand before the entry ends; otherwise a command without an example
        // would pass on the example of a later one.
        EXPECT_LT(output.out.find(example, at), next);
    }
    EXPECT_EQ(run({"-h"}), 0);
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(output.out, std::string("vantaro-content ") + kVantaroVersion + "\n");
    EXPECT_EQ(output.err, "");
}

TEST_F(ContentTool, AWrongCommandLineIsStatus2WithTheReasonAndTheUsage) {
    // This is the one table the test writes. cards.tsv and a.tsv do not exist, so the cases that
    // name them also show that the command line is judged before the table is opened.
    writeFile(dir / "cards.txt", "q\ta\r\n");
    struct Case {
        Args arguments;
        std::string says;
    } cases[] = {
        {{}, "no command given."},
        {{"checkup", "x"}, "unknown command checkup."},
        {{"import", dir / "cards.tsv", "--unit", "U"}, "the command needs --module NAME."},
        {{"import", dir / "cards.tsv", "--module", "M", "--unit", "U", "--bogus"},
         "unknown option --bogus for import."},
        {{"import", dir / "cards.txt", "--module", "M", "--unit", "U"},
         "the name " + dir / "cards.txt" + " does not tell the format (.tsv, .tab or .csv); give --format tsv or csv."},
        {{"import", "a.tsv", "--module", "M", "--unit", "U", "--format", "xls"}, "--format is tsv or csv, not xls."},
        {{"export", "c", "--module", "M", "--unit"}, "--unit needs a value."},
        {{"export", "c", "d", "--module", "M", "--unit", "U"}, "export takes one folder, not 2."},
        {{"encrypt"}, "encrypt takes one folder, not 0."},
        {{"decrypt", "c", "--module", "M"}, "unknown option --module for decrypt."},
        {{"import", "a.tsv", "--module", "M", "--module", "N", "--unit", "U"}, "--module is given twice."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(run(c.arguments), 2);
        // The whole text is compared: one reason, then the usage, and nothing more.
        EXPECT_EQ(output.err, "vantaro-content: " + c.says + "\n" + contentToolUsage());
        EXPECT_EQ(output.out, "");
    }
}

TEST_F(ContentTool, ImportSaysWhatItWroteOrWhereTheTableIsWrong) {
    writeFile(dir / "cards.csv", "What is 7 x 8?,56\r\n\"x\nid\",y\r\n");
    EXPECT_EQ(run({"import", dir / "cards.csv", "--content", content(), "--module", "Maths", "--unit", "Times"}), 1);
    EXPECT_EQ(output.err, dir / "cards.csv" +
                              ":3: error: row 2, column 1: the line \"id\" would end the question in the unit "
                              "file; a question line cannot be id, norand, noskip or ans.\n");
    // The first row is good, yet nothing of it is written: the table is refused as a whole.
    EXPECT_FALSE(pathExists(content()));

    writeFile(dir / "cards.csv", "What is 7 x 8?,56\r\n");
    // This call gives the folder as --content=VALUE and the others as two arguments, so both forms
    // are covered.
    EXPECT_EQ(run({"import", dir / "cards.csv", "--content=" + content(), "--module", "Maths", "--unit", "Times",
                   "--aim", "30", "--noskip"}),
              0);
    EXPECT_EQ(output.out, "Wrote " + content() +
                              "/Maths/Times.txt: 1 frame.\nAdded the unit Times to the unit list of Maths.\nAdded "
                              "the module Maths to modules.txt.\n");
    EXPECT_EQ(output.err, "");
    // The line noskip closes the frame, where an import without that option writes id.
    EXPECT_EQ(readFile(content() + "/Maths/Times.txt"), crlf({"30", "id", "What is 7 x 8?", "ans", "56", "noskip"}));

    // The same import again without --replace: the unit is now in the unit list, so it is refused.
    EXPECT_EQ(run({"import", dir / "cards.csv", "--content", content(), "--module", "Maths", "--unit", "Times"}), 1);
    EXPECT_EQ(output.err, "vantaro-content: error: The unit \"Times\" exists already (" + content() +
                              "/Maths/units.txt names it); give --replace to write over it.\n");
}

// Names are text: bytes that are no UTF-8 would make a folder or file the drill program never
// finds, so they are refused, naming the argument, before anything is written.
TEST_F(ContentTool, NamesAndAimsThatAreNotUtf8AreRefusedNamingTheArgument) {
    writeFile(dir / "cards.tsv", "q\ta\r\n");
    // The module and unit cases share this reason; the aim has a different one, because it is a
    // line of the unit file and not a name.
    const std::string why =
        "module and unit names are text, and the drill program finds their folders and files by the UTF-8 form of "
        "the names; give it in UTF-8, as a terminal set to UTF-8 does.";
    // Three ways to break UTF-8: a lone byte e9 at the end, a whole character followed by the
    // first byte of another, and a lead byte followed by a space. The messages show bytes above
    // ASCII as escapes, even those of the whole character in the second case.
    struct Case {
        Args arguments;
        std::string says;
    } cases[] = {
        {{"import", dir / "cards.tsv", "--content", content(), "--module", "caf\xe9", "--unit", "U"},
         "--module \"caf\\xe9\" is not UTF-8: " + why},
        {{"import", dir / "cards.tsv", "--content", content(), "--module", "M", "--unit=\xce\xbb\xce"},
         "--unit \"\\xce\\xbb\\xce\" is not UTF-8: " + why},
        {{"import", dir / "cards.tsv", "--content", content(), "--module", "M", "--unit", "U", "--aim", "20 \xe0 la"},
         "--aim \"20 \\xe0 la\" is not UTF-8: the aim is text, line 1 of the unit file; give it in UTF-8, as a "
         "terminal set to UTF-8 does."},
        {{"export", content(), "--module", "M", "--unit", "na\xefve"}, "--unit \"na\\xefve\" is not UTF-8: " + why},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The export case names a content folder that does not exist, so status 2 instead of 1
        // shows that the argument is judged before the folder is read.
        EXPECT_EQ(run(c.arguments), 2);
        EXPECT_EQ(output.err, "vantaro-content: " + c.says + "\n" + contentToolUsage());
        EXPECT_EQ(output.out, "");
        EXPECT_FALSE(pathExists(content()));
    }
    // The same names in UTF-8 make folders and files that the check, reading as the drill program
    // reads, finds.
    ASSERT_EQ(run({"import", dir / "cards.tsv", "--content", content(), "--module", "caf\xc3\xa9", "--unit",
                   "\xce\xbb\xce\xbf", "--aim", "20 \xc3\xa0 la"}),
              0);
    // The names keep their UTF-8 bytes in the path, while the aim is converted for the file: the
    // two bytes c3 a0 become the single byte e0.
    EXPECT_EQ(readFile(content() + "/caf\xc3\xa9/\xce\xbb\xce\xbf.txt"),
              crlf({"20 \xe0 la", "id", "q", "ans", "a", "id"}));
    EXPECT_EQ(run({"check", content()}), 0);
    EXPECT_EQ(output.out, "1 module, 1 unit, 1 frame, 0 errors, 0 warnings\n");
}

// A unit called "units" would be written over its own unit list: refused before anything is
// written, in plain and in enciphered content.
TEST_F(ContentTool, ImportRefusesAUnitNamedAsItsUnitList) {
    writeFile(dir / "cards.tsv", "q\ta\r\n");
    for (bool enciphered : {false, true}) {
        SCOPED_TRACE(enciphered ? "enciphered" : "plain");
        // The second pass must not start from the enciphered folder of the first, where the import
        // below would meet an existing unit.
        std::filesystem::remove_all(content());
        ASSERT_EQ(run({"import", dir / "cards.tsv", "--content", content(), "--module", "Grammar", "--unit", "Commas"}),
                  0);
        if (enciphered) {
            ASSERT_EQ(run({"encrypt", content()}), 0);
        }
        // Taken after the optional encrypt, so it is the state that both refused imports must
        // leave as it was.
        const Snapshot before = snapshot(content());
        // Where file names ignore case, UNITS.txt and units.txt are the same file, so both
        // spellings must be refused.
        for (const char* unit : {"units", "UNITS"}) {
            SCOPED_TRACE(unit);
            // With --replace the refusal cannot come from the rule against writing over an
            // existing unit; it has to come from the name.
            EXPECT_EQ(run({"import", dir / "cards.tsv", "--content", content(), "--module", "Grammar", "--unit", unit,
                           "--replace"}),
                      1);
            EXPECT_EQ(output.err.rfind(
                          std::string("vantaro-content: error: The unit name \"") + unit + "\" cannot be used: ", 0),
                      0u)
                << output.err;
            EXPECT_NE(output.err.find("its unit file would be the module's unit list itself."), std::string::npos);
            EXPECT_EQ(snapshot(content()), before);
        }
        // The content must still pass the check after the refusals, enciphered or not.
        EXPECT_EQ(run({"check", content()}), 0);
    }
}

TEST_F(ContentTool, ExportWritesTheTableAndHowToMakeTheUnitAgain) {
    // The answer holds a line break, so the field needs its quotes, and the export has to put them
    // back.
    writeFile(dir / "cards.tsv", "q\t\"a\nb\"\r\n");
    ASSERT_EQ(run({"import", dir / "cards.tsv", "--content", content(), "--module", "Maths", "--unit", "Times tables",
                   "--aim", "30 a minute", "--norand"}),
              0);
    EXPECT_EQ(run({"export", content(), "--module", "Maths", "--unit", "Times tables"}), 0);
    // The table goes to standard output and the note to standard error, so redirecting the output
    // to a file saves the table alone.
    EXPECT_EQ(output.out, "q\t\"a\nb\"\r\n");
    // The unit name and the aim hold spaces and are quoted for the shell, while Maths needs no
    // quotes. --format tsv is there because the placeholder TABLE has no ending to tell the
    // format.
    EXPECT_EQ(output.err, "vantaro-content: note: to make the unit again: vantaro-content import TABLE --content " +
                              content() +
                              " --module Maths --unit 'Times tables' --aim '30 a minute' --norand --replace "
                              "--format tsv\n");

    // The ending .csv selects commas for the table. The note now names a real file whose ending
    // tells the format, so it leaves --format out.
    EXPECT_EQ(run({"export", content(), "--module", "Maths", "--unit", "Times tables", "-o", dir / "out.csv"}), 0);
    EXPECT_EQ(output.out, "Wrote " + dir / "out.csv" + ": 1 row.\n");
    EXPECT_EQ(readFile(dir / "out.csv"), "q,\"a\nb\"\r\n");
    EXPECT_EQ(output.err, "vantaro-content: note: to make the unit again: vantaro-content import " + dir / "out.csv" +
                              " --content " + content() +
                              " --module Maths --unit 'Times tables' --aim '30 a minute' --norand --replace\n");

    // A missing unit is status 1, not 2: the command line is well formed, and the problem lies in
    // the content.
    EXPECT_EQ(run({"export", content(), "--module", "Maths", "--unit", "Nothing"}), 1);
    EXPECT_EQ(output.err, content() + "/Maths/Nothing.txt: error: The unit file does not exist.\n");
}

TEST_F(ContentTool, EncryptAndDecryptSayWhatTheyDid) {
    copyFolder(VANTARO_SAMPLE "/plain", content());
    EXPECT_EQ(run({"encrypt", content()}), 0);
    // The 12 files match the sample's 9 unit files and 3 unit lists; modules.txt is not in the
    // count.
    EXPECT_EQ(output.out, "Enciphered " + content() + ": 3 modules, 12 files.\n");
    // The runs build on each other. The first one left the word ENCRYPT in the module list, and by
    // it the second knows not to encipher the content twice.
    EXPECT_EQ(run({"encrypt", content()}), 1);
    EXPECT_EQ(output.err,
              content() + "/modules.txt: error: The content is enciphered already: the list holds ENCRYPT.\n");
    EXPECT_EQ(run({"decrypt", content()}), 0);
    EXPECT_EQ(output.out, "Deciphered " + content() + ": 3 modules, 12 files.\n");
    // After both ways the folder must equal the bundled sample it was copied from.
    EXPECT_EQ(snapshot(content()), snapshot(VANTARO_SAMPLE "/plain"));
}

// Names and lines from the folder and the command line holding ESC and BEL: every command's
// messages show them escaped, and no other control reaches the terminal.
TEST_F(ContentTool, ControlCharactersInMessagesAreShownEscaped) {
    // Sent raw to a terminal, the first sequence would set the window title and the second would
    // clear the screen.
    const std::string evil = "\x1b]0;owned\x07\x1b[2JRed";
    // The doubled backslashes make this the visible text \x1b and \x07, four characters for each
    // control byte.
    const std::string shown = "\\x1b]0;owned\\x07\\x1b[2JRed";
    writeFile(dir / "cards.tsv", "q\ta\r\n");
    // In the check, encrypt and decrypt cases modules.txt names a folder that does not exist, so
    // the message has to quote the name. The import case succeeds and quotes it in its report
    // instead.
    struct Case {
        const char* what;
        std::string modules;  // modules.txt, when there is one
        Args arguments;
        int status;
        std::string says;  // on standard output or error
    } cases[] = {
        {"check", evil + "\r\n", {"check", content()}, 1, "The module folder \"" + shown + "\" does not exist."},
        {"import",
         "",
         {"import", dir / "cards.tsv", "--content", content(), "--module", evil, "--unit", "U"},
         0,
         "Wrote " + content() + "/" + shown + "/U.txt: 1 frame."},
        {"export",
         "Maths\r\n",
         {"export", content(), "--module", "Maths", "--unit", evil},
         1,
         content() + "/Maths/" + shown + ".txt: error:"},
        {"encrypt", evil + "\r\n", {"encrypt", content()}, 1, content() + "/" + shown + "/units.txt"},
        {"decrypt", "ENCRYPT\r\n" + evil + "\r\n", {"decrypt", content()}, 1, content() + "/" + shown + "/units.enc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(content());
        // The import case has no module list, so it starts without a content folder and makes its
        // own.
        if (!c.modules.empty()) {
            makeFolder(content());
            writeFile(content() + "/modules.txt", c.modules);
        }
        EXPECT_EQ(run(c.arguments), c.status);
        // Success is told on standard output and failure on standard error; joined, one search
        // serves both kinds of case.
        const std::string said = output.out + output.err;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // fail the comparison. The line break is the one control below 0x20 that may appear.
        for (char byte : said) EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << said;
    }
}

}  // namespace
