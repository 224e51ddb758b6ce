// The unit file and unit list readers telling every problem: the drill program's reading stops
// at the first of them, the content check's goes on and hears the rest, and the warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UnitNames.h"
#include "drill/DrillState.h"
#include "drill/UnitLoad.h"
#include "files/ContentProblems.h"
#include "files/LineCipher.h"
#include "files/UnitFile.h"
#include "files/UnitList.h"
#include "tests/support/TestWorld.h"

namespace {

// One problem in a form that can be compared. Whole vectors of these are compared, so the tests
// also pin the order and the number of problems.
struct Told {
    bool error;
    int line;
    std::string what;
    bool operator==(const Told&) const = default;
};
// GoogleTest finds this by the argument's type and uses it to print a Told in failure messages, in
// place of raw bytes.
void PrintTo(const Told& t, std::ostream* os) { *os << (t.error ? "error " : "warning ") << t.line << ": " << t.what; }

// Collects what a reader tells and never throws, so the reading goes on after an error. The two
// flags are the answers to the reader's questions whether warnings and cipher faults are wanted at
// all.
class Kept : public ContentProblems {
public:
    explicit Kept(bool warnings, bool askCipher = false) : warnings_(warnings), cipherFaults_(askCipher) {}
    std::vector<Told> told;
    std::vector<Told> cipherFaults;  // lines the cipher could not take
    bool wantsWarnings() const override { return warnings_; }
    bool wantsCipherFaults() const override { return cipherFaults_; }

protected:
    void onError(const ProgramError& e) override { told.push_back({true, e.line(), e.description()}); }
    void onWarning(const ProgramError& e) override { told.push_back({false, e.line(), e.description()}); }
    // Kept in a list of its own, so that a test can show that cipher faults do not turn up among
    // the warnings.
    void onCipherFault(const ProgramError& e) override { cipherFaults.push_back({false, e.line(), e.description()}); }

private:
    bool warnings_;
    bool cipherFaults_;
};

class ContentProblemsTest : public ::testing::Test, protected TestWorld {
protected:
    DrillState d;
    // Puts module M and unit U in the first slots of the state, to match the folder M that write
    // fills.
    void SetUp() override {
        makeFolder(dir / "M");
        m.s.contentfolder = dir.path();
        m.s.modulenames[0] = "M";
        m.s.unitnames[0] = "U";
        m.s.unitext = ".txt";
    }
    // Enciphers and names the file by the state at the time of the call, so a test must set
    // encrypted and unitext before it writes.
    void write(const std::string& name, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines) bytes += (m.s.encrypted ? encryptline(l, "VTR") : l) + "\r\n";
        writeFile(dir / ("M/" + name + m.s.unitext), bytes);
    }
};

TEST_F(ContentProblemsTest, TheUnitFileScanTellsEveryFaultTheDrillStopsAtTheFirst) {
    std::vector<std::string> lines{"30", "ID", "q", "id", "ans", "a", "id", "q", "noskip", "ans", "a", "id", "tail"};
    write("U", lines);
    Kept kept(false);
    // A stale count, so that the 0 expected below must come from the scan.
    d.framecount = 7;
    scanUnitFile(m, d, kept);
    const std::string question = "; a question line cannot be a marker word.";
    EXPECT_EQ(
        kept.told,
        (std::vector<Told>{
            {true, 2, "Line 2 must be a marker line (id, norand or noskip), not \"ID\"."},
            {true, 4,
             "The marker word \"id\" stands among the question lines of the frame that begins at line 3" + question},
            {true, 9,
             "The marker word \"noskip\" stands among the question lines of the frame that begins at line 8" +
                 question},
            {true, 13, "The file ends inside the frame that begins at line 13, before its line \"ans\"."},
        }));
    EXPECT_EQ(d.framecount, 0);  // no count of a file that cannot be used
    try {
        // The drill's reading of the same file throws at the first fault, with the same line and
        // text as the first problem kept above.
        countframes(m, d);
        FAIL() << "read";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.description(), kept.told.front().what);
    }
}

TEST_F(ContentProblemsTest, WarningsOfAUnitFileOnlyWhenWanted) {
    std::vector<std::string> lines{"fast", "id", "caf\xC3\xA9", "ans"};
    for (int i = 1; i <= 15; ++i) lines.push_back("line " + std::to_string(i));
    lines.insert(lines.end(), {"id", "x\xB8y", "ans", "id"});
    write("U", lines);
    Kept quiet(false);
    scanUnitFile(m, d, quiet);
    EXPECT_TRUE(quiet.told.empty());
    EXPECT_EQ(d.framecount, 2);
    const std::vector<Told> warnings{
        {false, 1, "Line 1 holds no number at its start, so the aim is 0."},
        {false, 19,
         "The frame that begins at line 3 has 15 answer lines; the drill shows the first 14 and a box for each "
         "further line."},
        {false, 21,
         "Line 21 is no UTF-8 while line 3 is: the file mixes encodings and reads as Windows-1252 throughout, so "
         "line 3 shows garbled; save the file in one encoding."},
    };
    // A line the cipher could not take is no warning of plain content: it is told apart, and
    // only when asked for.
    Kept kept(true);
    scanUnitFile(m, d, kept);
    EXPECT_EQ(d.framecount, 2);
    EXPECT_EQ(kept.told, warnings);
    EXPECT_TRUE(kept.cipherFaults.empty());
    Kept asked(true, true);
    scanUnitFile(m, d, asked);
    EXPECT_EQ(asked.told, warnings);
    EXPECT_EQ(asked.cipherFaults,
              (std::vector<Told>{{false, 21,
                                  "Enciphered, character 2 of the line becomes a line feed (10), so the line would not "
                                  "read back as one line."}}));
}

TEST_F(ContentProblemsTest, TheUnitListTellsTheLinesTheCipherCouldNotTakeOnlyWhenAsked) {
    write("units", {"x\xB8y", "fine"});
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        Kept kept(true, asked);
        // The units themselves do not matter here, so the callback drops them.
        readunitlist(
            m, [](int, const std::string&, int) {}, kept);
        EXPECT_TRUE(kept.told.empty());
        EXPECT_EQ(kept.cipherFaults.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(kept.cipherFaults[0].line, 1);
        }
    }
    // Enciphered content has been enciphered already: its stored lines are not the text, and a
    // stored line the cipher could not take again is nothing to tell.
    m.s.encrypted = true;
    m.s.unitext = ".enc";
    // Since write enciphers its lines, deciphering this one first makes the stored bytes x, B8, y:
    // the very line that was told as a fault when it stood in plain content.
    write("units", {decryptline("x\xB8y", "VTR"), "fine"});
    Kept kept(true, true);
    readunitlist(
        m, [](int, const std::string&, int) {}, kept);
    EXPECT_TRUE(kept.cipherFaults.empty());
}

TEST_F(ContentProblemsTest, TheUnitListTellsEveryFaultAndEachUnitOnce) {
    for (bool enciphered : {false, true}) {
        SCOPED_TRACE(enciphered ? "enciphered" : "plain");
        m.s.encrypted = enciphered;
        m.s.unitext = enciphered ? ".enc" : ".txt";
        std::vector<std::string> lines{"A", "B", "A"};
        for (int i = 0; i < 23; ++i) lines.push_back("U" + std::to_string(i));
        write("units", lines);
        std::vector<std::pair<std::string, int>> units;
        Kept kept(false);
        readunitlist(
            m, [&](int, const std::string& name, int line) { units.emplace_back(name, line); }, kept);
        EXPECT_EQ(kept.told, (std::vector<Told>{
                                 {true, 3, "The unit list names the unit \"A\" a second time (first at line 1)."},
                                 {true, 26,
                                  "The unit list has more than 24 lines; a module holds at most 24 units, and only "
                                  "the first 24 are shown."},
                             }));
        // Stops the test on a wrong count, as the next line indexes into the list.
        ASSERT_EQ(units.size(), 24u);
        EXPECT_EQ(units[2], (std::pair<std::string, int>{"U0", 4}));
        EXPECT_EQ(m.s.unitnames[23], "U21");
        int shown = 0;
        EXPECT_THROW(loadunitlist(m, [&](int, const std::string&) { ++shown; }), ProgramError);
        EXPECT_EQ(shown, 2);
    }
}

}  // namespace
