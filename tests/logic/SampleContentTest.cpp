/*
 * Reads the sample folders from disk and holds them against a second reading of the unit file
 * format that lives only in these tests. crLfLines cuts a file into lines, shapeOf turns the lines
 * of a unit file into a UnitShape, and the tests judge that shape. The first test feeds shapeOf
 * broken and good line lists, because the content tests prove little if the checker misses a
 * break. The others walk from modules.txt to units.txt to the unit files, and the last one sets
 * the enciphered folder beside the plain one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "files/LineCipher.h"
#include "files/SafeNames.h"
#include "platform/testing/TempFolder.h"

// The bundled sample content must be drillable as it stands: every unit file keeps the unit file
// format, and the enciphered twin reads back line by line as the plain content.

namespace {

// Must stay above kPlain and kEncrypted: constants of one file that are built at run time are
// built from top to bottom, and both are made from this one.
const std::string kSample = VANTARO_SAMPLE;
const std::string kPlain = kSample + "/plain";
const std::string kEncrypted = kSample + "/encrypted";
constexpr const char* kKey = "VTR";

// The match is exact, so "id " with a space behind it is ordinary text.
bool isMarker(const std::string& line) { return line == "id" || line == "norand" || line == "noskip"; }

// The lines of a file whose every line ends with CR LF. A lone CR or LF, or a last line without
// its end, is reported as a failure naming the file.
std::vector<std::string> crLfLines(const std::string& path) {
    std::string bytes = readFile(path);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // "a\r\n\r\n" gives "a" and an empty line; an empty file gives no lines at all.
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << path << ": the last line has no CR LF";
            // The unfinished line is kept all the same. With end at the size of the file, at moves
            // past it and the loop stops.
            end = bytes.size();
        }
        // In "a\nb\r\n" the search passes over the lone LF, so it ends up inside the line and is
        // found here. ADD_FAILURE does not stop the reading, so one run reports several such
        // lines.
        std::string line = bytes.substr(at, end - at);
        if (line.find_first_of("\r\n") != std::string::npos)
            ADD_FAILURE() << path << ", line " << lines.size() + 1 << ": a lone CR or LF";
        lines.push_back(std::move(line));
        at = end + 2;
    }
    return lines;
}

// What shapeOf found. The counts, flags and lengths cover only frames that reached their closing
// marker; an empty problems list means the format was kept.
struct UnitShape {
    int frames = 0;
    bool norand = false;
    bool noskip = false;
    std::size_t longestQuestion = 0;  // in lines
    std::size_t longestAnswer = 0;
    std::vector<std::string> problems;
};

// An independent reading of the unit file format: the aim, an opening marker, then frames of
// question lines, "ans", at most 14 answer lines and a closing marker, nothing after the last.
UnitShape shapeOf(const std::vector<std::string>& lines) {
    UnitShape shape;
    // Takes an index from 0 and reports a line number from 1, as an editor shows it.
    auto problem = [&](std::size_t index, const std::string& what) {
        shape.problems.push_back("line " + std::to_string(index + 1) + ": " + what);
    };
    if (lines.size() < 2) {
        problem(lines.size(), "the aim and the opening marker are needed");
        return shape;
    }
    // Spaces before the number are allowed: "  30 a minute" passes, "a minute" does not.
    std::size_t first = lines[0].find_first_not_of(' ');
    if (first == std::string::npos || !std::isdigit(static_cast<unsigned char>(lines[0][first])))
        problem(0, "the aim does not start with a number");
    // A missing marker does not end the reading, so the frames behind it are still checked. One
    // break can therefore give several problems.
    if (!isMarker(lines[1])) problem(1, "the opening marker is missing");
    std::size_t i = 2;
    while (i < lines.size()) {
        std::size_t questionStart = i;
        while (i < lines.size() && lines[i] != "ans") {
            // The marker is reported but read on as a question line. For "q", "a", "id" without
            // "ans" this gives two problems: the marker here, then the frame that never finds its
            // "ans".
            if (isMarker(lines[i])) problem(i, "a marker word stands where a question line belongs");
            ++i;
        }
        if (i == lines.size()) {
            // A line after the last marker starts a new frame in this reading, so it ends here
            // too; the problem names the line where that frame began.
            problem(questionStart, "a frame without \"ans\" (or a line after the last marker)");
            return shape;
        }
        std::size_t questionLines = i - questionStart;
        if (questionLines == 0) problem(i, "a frame without a question");
        ++i;  // "ans"
        // From here only a marker ends the frame, so a second "ans" counts as an answer line.
        std::size_t answerStart = i;
        while (i < lines.size() && !isMarker(lines[i])) ++i;
        if (i == lines.size()) {
            problem(answerStart, "the file ends inside an answer");
            return shape;
        }
        std::size_t answerLines = i - answerStart;
        if (answerLines > 14) problem(answerStart, "more than 14 answer lines");
        if (answerLines == 0) problem(i, "a frame without an answer");
        // The flags are taken from closing markers; the opening marker in lines[1] does not set
        // them. One such frame is enough to mark the whole unit.
        shape.norand = shape.norand || lines[i] == "norand";
        shape.noskip = shape.noskip || lines[i] == "noskip";
        shape.longestQuestion = std::max(shape.longestQuestion, questionLines);
        shape.longestAnswer = std::max(shape.longestAnswer, answerLines);
        ++shape.frames;
        ++i;  // the closing marker
    }
    return shape;
}

// An empty list gives an empty text, in which no expected problem can be found.
std::string joined(const std::vector<std::string>& items) {
    std::string all;
    for (const auto& s : items) all += s + "\n";
    return all;
}

// The names of the files directly in a folder.
std::set<std::string> filesIn(const std::string& folder) {
    // A set, because the order of a directory_iterator is not specified and the result is compared
    // whole with the expected names. Subfolders are left out, and a missing folder throws.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) names.insert(e.path().filename().string());
    return names;
}

std::vector<std::string> plainModules() { return crLfLines(kPlain + "/modules.txt"); }
std::vector<std::string> plainUnits(const std::string& module) {
    return crLfLines(kPlain + "/" + module + "/units.txt");
}

}  // namespace

TEST(SampleChecker, FindsEveryBreakOfTheFormat) {
    const std::vector<std::string> answers15(15, "x");
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* problem;
    };
    std::vector<Case> cases{
        {"no opening marker", {"30", "q", "ans", "a", "id"}, "opening marker"},
        {"no aim", {"a minute", "id", "q", "ans", "a", "id"}, "aim"},
        {"no ans", {"30", "id", "q", "a", "id"}, "marker word stands"},
        {"ends in an answer", {"30", "id", "q", "ans", "a"}, "ends inside an answer"},
        {"a line after the last marker", {"30", "id", "q", "ans", "a", "id", ""}, "after the last marker"},
        {"no question", {"30", "id", "ans", "a", "id"}, "without a question"},
    };
    Case tooLong{"15 answer lines", {"30", "id", "q", "ans"}, "more than 14"};
    tooLong.lines.insert(tooLong.lines.end(), answers15.begin(), answers15.end());
    tooLong.lines.push_back("id");
    cases.push_back(tooLong);
    for (const Case& c : cases) {
        UnitShape shape = shapeOf(c.lines);
        // Looks for a part of the joined problems, since a case may bring more than one. Without
        // the opening marker, "q" is taken for it and the frame then lacks a question as well.
        EXPECT_NE(joined(shape.problems).find(c.problem), std::string::npos) << c.name << ":\n"
                                                                             << joined(shape.problems);
    }

    // Two frames: q1 and q2 with the answer "ans", closed by "id", then one closed by "noskip".
    // The doubled "ans" shows that the word may itself be an answer.
    UnitShape good = shapeOf({"30 a minute", "id", "q1", "q2", "ans", "ans", "id", "q", "ans", "a", "noskip"});
    EXPECT_TRUE(good.problems.empty()) << joined(good.problems);
    EXPECT_EQ(good.frames, 2);
    EXPECT_TRUE(good.noskip);
    EXPECT_FALSE(good.norand);
    EXPECT_EQ(good.longestQuestion, 2u);
}

TEST(SampleContent, EveryPlainUnitKeepsTheUnitFileFormat) {
    auto modules = plainModules();
    // With an empty list the loop below would pass without checking a file.
    ASSERT_GE(modules.size(), 3u);
    ASSERT_LE(modules.size(), 24u);
    for (const auto& module : modules) {
        // Asserted, not expected, because the name becomes part of a path next. The empty name has
        // its own check, so it fails whatever isSafeName says of it.
        ASSERT_TRUE(isSafeName(module) && !module.empty()) << module;
        // Compared in capitals, so "Encrypt" and "encrypt" are refused too.
        std::string upper = module;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(upper, "ENCRYPT") << "a module name that reads as the switch line";
        auto units = plainUnits(module);
        EXPECT_GE(units.size(), 1u) << module;
        // 24 names fill the indexes 0 to 23, the last that entry accepts for unitnames in
        // SharedStateTest.cpp.
        EXPECT_LE(units.size(), 24u) << module;
        // The list lies in the same folder as its units, so it belongs to the expected files.
        std::set<std::string> expected{"units.txt"};
        for (const auto& unit : units) {
            ASSERT_TRUE(isSafeName(unit) && !unit.empty()) << module << ": " << unit;
            expected.insert(unit + ".txt");
            const std::string path = kPlain + "/" + module + "/" + unit + ".txt";
            UnitShape shape = shapeOf(crLfLines(path));
            EXPECT_TRUE(shape.problems.empty()) << path << "\n" << joined(shape.problems);
            EXPECT_GE(shape.frames, 10) << path;
            EXPECT_LE(shape.frames, 40) << path;
        }
        // No unit file lies there that its list does not name.
        EXPECT_EQ(filesIn(kPlain + "/" + module), expected) << module;
    }
}

TEST(SampleContent, ShowsAnOrderedUnitAnUnskippableUnitAndMultiLineFrames) {
    int ordered = 0, unskippable = 0, multiLine = 0;
    for (const auto& module : plainModules())
        for (const auto& unit : plainUnits(module)) {
            UnitShape shape = shapeOf(crLfLines(kPlain + "/" + module + "/" + unit + ".txt"));
            // A bool adds 0 or 1, so these sums count units, not frames.
            ordered += shape.norand;
            unskippable += shape.noskip;
            multiLine += shape.longestQuestion > 1 && shape.longestAnswer > 1;
        }
    EXPECT_GE(ordered, 1);
    EXPECT_GE(unskippable, 1);
    EXPECT_GE(multiLine, 1);
}

TEST(SampleContent, PlainTextStaysInTheRangeThatEnciphersSafely) {
    // Codes 32 to 126 encipher to 97 to 216 with a key of capital letters: never a line break.
    for (const auto& module : plainModules())
        for (const auto& unit : plainUnits(module)) {
            const std::string path = kPlain + "/" + module + "/" + unit + ".txt";
            // Reads the raw bytes, not crLfLines, so the line ends come through here and have to
            // be allowed by name.
            for (char c : readFile(path)) {
                auto code = static_cast<unsigned char>(c);
                EXPECT_TRUE((code >= 32 && code <= 126) || code == '\r' || code == '\n') << path << ": " << int(code);
            }
        }
}

TEST(SampleContent, TheEncryptedSampleDeciphersToItsPlainTwin) {
    auto modules = plainModules();
    // The encrypted list carries one extra first line, and the module names after it stay
    // readable; only the files inside the module folders are enciphered.
    std::vector<std::string> switched{"ENCRYPT"};
    switched.insert(switched.end(), modules.begin(), modules.end());
    EXPECT_EQ(crLfLines(kEncrypted + "/modules.txt"), switched);

    auto decipheredTwin = [](const std::string& enc, const std::string& txt) {
        auto enciphered = crLfLines(enc);
        auto plain = crLfLines(txt);
        // Keeps the loop from reading past the shorter file. Inside the lambda it leaves only this
        // pair, and the other files are still compared.
        ASSERT_EQ(enciphered.size(), plain.size()) << enc;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(decryptline(enciphered[i], kKey), plain[i]) << enc << ", line " << i + 1;
            // Two empty lines would be equal and fail here, so the sample can hold no empty line.
            EXPECT_NE(enciphered[i], plain[i]) << enc << ", line " << i + 1 << " is not enciphered";
        }
    };
    for (const auto& module : modules) {
        const std::string plainFolder = kPlain + "/" + module;
        const std::string encFolder = kEncrypted + "/" + module;
        decipheredTwin(encFolder + "/units.enc", plainFolder + "/units.txt");
        std::set<std::string> expected{"units.enc"};
        for (const auto& unit : plainUnits(module)) {
            expected.insert(unit + ".enc");
            decipheredTwin(encFolder + "/" + unit + ".enc", plainFolder + "/" + unit + ".txt");
        }
        EXPECT_EQ(filesIn(encFolder), expected) << module;
    }
}
