/*
 * Builds a table of small content folders, each a map from relative path to bytes, together with
 * the report the content check must give and the files the drill program must refuse. Most rows
 * start from one valid module with one unit and replace or add files; the others spell out their
 * whole folder. writeFixture puts a row on disk, and the tests then compare both programs with the
 * same row. Line numbers and counts in the expected reports follow from the bytes built here, so a
 * change to the shared content or to a loop bound has to be carried into them.
 */
#pragma once
// Content folders with one kind of problem each, for the content check and for the drill program
// that must refuse exactly the files the check calls errors.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/LineCipher.h"
#include "platform/testing/TempFolder.h"

// Rows are filled by position, so the order of the fields is part of the contract: a row that sets
// answerBoxes must also spell out ends, as the one with 16 answer lines does. The name becomes a
// test name through testNameOf, which turns blanks and punctuation into "_"; two names must still
// differ after that, because GoogleTest demands unique names within a suite.
struct CheckFixture {
    std::string name;
    std::map<std::string, std::string> files;  // relative path -> bytes; every folder on the way is made
    // The check's report, "{}" for the content folder; the summary last.
    std::vector<std::string> report;
    std::set<std::string> refused;  // the files the drill program's boxes name, relative
    // The drill test adds modules.txt to the refused files itself when the program ends, so a row
    // with true here must list modules.txt in refused.
    bool ends = false;              // the program ends at its start
    // For example, 16 answer lines give 16 - 14 = 2 boxes.
    int answerBoxes = 0;            // boxes for answer lines beyond the 14th
};

inline std::string crlfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

// Adds to the folder and removes nothing, so the folder has to be a fresh one: a file left from
// another fixture would be checked along with this one and change the report.
inline void writeFixture(const CheckFixture& fixture, const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (const auto& [path, bytes] : fixture.files) {
        const std::string full = folder + "/" + path;
        // The map gives paths, not folders, so the parent is made before each file; a folder that
        // already exists is no error here.
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        writeFile(full, bytes);
    }
}

// The rows are built anew on each call and returned by value, so a caller may change its copy.
inline std::vector<CheckFixture> checkFixtures() {
    const std::string commas =
        crlfLines({"20 a minute", "id", "Put the commas in: Yes I know.", "ans", "Yes, I know.", "id"});
    // On its own this content must give no error and no warning, so that whatever a row's report
    // holds comes from that row's change.
    const std::map<std::string, std::string> base{
        {"modules.txt", "Grammar\r\n"}, {"Grammar/units.txt", "Commas\r\n"}, {"Grammar/Commas.txt", commas}};
    // A path already in the base is replaced whole and a new one is added, but nothing can be
    // taken away. Rows that need a file to be absent, such as the one without a module list, write
    // out their own map instead.
    auto with = [&](const std::map<std::string, std::string>& changes) {
        std::map<std::string, std::string> files = base;
        for (const auto& [path, bytes] : changes) files[path] = bytes;
        return files;
    };
    auto unit = [](const std::vector<std::string>& lines) { return crlfLines(lines); };
    // The key has to be the one the readers get: the drill test passes "VTR" to checkContent, and
    // the test world uses it by default.
    auto enciphered = [](const std::vector<std::string>& lines) {
        std::string bytes;
        // A line above 32766 bytes goes in as it is, without a call to encryptline. That is how
        // the row with 40000 bytes gets its line into the file; what it expects is the complaint
        // about the length, so the content of that line does not matter.
        for (const auto& line : lines) bytes += (line.size() > 32766 ? line : encryptline(line, "VTR")) + "\r\n";
        return bytes;
    };

    std::vector<std::string> manyFrames{"20", "id"};
    for (int i = 0; i <= 1500; ++i) manyFrames.insert(manyFrames.end(), {"q" + std::to_string(i), "ans", "id"});
    std::string manyModules;
    for (int i = 1; i <= 25; ++i) manyModules += "Module " + std::to_string(i) + "\r\n";
    std::map<std::string, std::string> manyUnits{{"modules.txt", "Grammar\r\n"}};
    for (int i = 1; i <= 25; ++i) {
        manyUnits["Grammar/units.txt"] += "Unit " + std::to_string(i) + "\r\n";
        // Unit 25 is listed but gets no file. The report must name only the list's length, not a
        // missing unit file as well.
        if (i <= 24) manyUnits["Grammar/Unit " + std::to_string(i) + ".txt"] = commas;
    }
    // A list of 26 names whose every unit file is there: the drill shows the first 24.
    std::map<std::string, std::string> unitsBeyond24 = manyUnits;
    unitsBeyond24["Grammar/units.txt"] += "Unit 26\r\n";
    unitsBeyond24["Grammar/Unit 25.txt"] = commas;
    unitsBeyond24["Grammar/Unit 26.txt"] = commas;
    std::vector<std::string> longAnswer{"20", "id", "Count to sixteen", "ans"};
    for (int i = 1; i <= 16; ++i) longAnswer.push_back(std::to_string(i));
    longAnswer.push_back("id");
    // The two names have 260 bytes together and the name made from both is reported as 264, over
    // the limit of 255. Taken singly, the folder name has 130 bytes and the unit file's name 134,
    // so the fixture itself can be written to disk.
    const std::string longModule(130, 'm'), longUnit(130, 'u');

    // What the summaries count: a listed unit counts even when its file is missing or its name
    // cannot be used, but a name listed twice counts once and names beyond the 24th do not count.
    // A unit file with an error adds no frames, not even those read before the error; a mere
    // warning leaves them in.
    return {
        {"clean", base, {"1 module, 1 unit, 1 frame, 0 errors, 0 warnings"}, {}},
        {"a marker word among the question lines",
         with({{"Grammar/Commas.txt", unit({"20", "id", "q", "norand", "ans", "a", "id"})}}),
         {"{}/Grammar/Commas.txt:4: error: The marker word \"norand\" stands among the question lines of the frame "
          "that begins at line 3; a question line cannot be a marker word.",
          "1 module, 1 unit, 0 frames, 1 error, 0 warnings"},
         {"Grammar/Commas.txt"}},
        {"the file ends inside a frame",
         with({{"Grammar/Commas.txt", unit({"20", "id", "q", "ans", "a"})}}),
         {"{}/Grammar/Commas.txt:3: error: The file ends inside the frame that begins at line 3, before the marker "
          "line that closes it.",
          "1 module, 1 unit, 0 frames, 1 error, 0 warnings"},
         {"Grammar/Commas.txt"}},
        {"a line after the last marker",
         with({{"Grammar/Commas.txt", unit({"20", "id", "q", "ans", "a", "id", ""})}}),
         {"{}/Grammar/Commas.txt:7: error: Nothing may follow the marker line that closes the last frame (line 6), "
          "not even an empty line.",
          "1 module, 1 unit, 0 frames, 1 error, 0 warnings"},
         {"Grammar/Commas.txt"}},
        {"more than 1500 frames",
         with({{"Grammar/Commas.txt", unit(manyFrames)}}),
         {"{}/Grammar/Commas.txt:4505: error: The unit holds more than 1500 frames.",
          "1 module, 1 unit, 0 frames, 1 error, 0 warnings"},
         {"Grammar/Commas.txt"}},
        {"no module list",
         {{"Grammar/units.txt", "Commas\r\n"}, {"Grammar/Commas.txt", commas}},
         {"{}/modules.txt: error: The module list does not exist; the program ends at its start.",
          "0 modules, 0 units, 0 frames, 1 error, 0 warnings"},
         {"modules.txt"},
         true},
        {"more than 24 modules",
         {{"modules.txt", manyModules}},
         {"{}/modules.txt:25: error: The module list names more than 24 modules; the module screen has buttons for "
          "24, and the program ends at the 25th with the box \"Error #506-Unexpected error # 340 occured: No such "
          "element in the control set\".",
          "0 modules, 0 units, 0 frames, 1 error, 0 warnings"},
         {"modules.txt"},
         true},
        {"more than 24 units",
         manyUnits,
         {"{}/Grammar/units.txt:25: error: The unit list has more than 24 lines; a module holds at most 24 units, "
          "and only the first 24 are shown.",
          "1 module, 24 units, 24 frames, 1 error, 0 warnings"},
         {"Grammar/units.txt"}},
        {"more than 24 units whose files are all there",
         unitsBeyond24,
         {"{}/Grammar/units.txt:25: error: The unit list has more than 24 lines; a module holds at most 24 units, "
          "and only the first 24 are shown.",
          "1 module, 24 units, 24 frames, 1 error, 0 warnings"},
         {"Grammar/units.txt"}},
        {"a module name that leads outside its folder",
         with({{"modules.txt", "Grammar\r\n../outside\r\n"}}),
         {"{}/modules.txt:2: error: The module name \"../outside\" cannot be used: it would lead outside its folder.",
          "2 modules, 1 unit, 1 frame, 1 error, 0 warnings"},
         {"modules.txt"}},
        {"a unit name that leads outside its folder",
         with({{"Grammar/units.txt", "Commas\r\na/b\r\n"}}),
         {"{}/Grammar/units.txt:2: error: The unit name \"a/b\" cannot be used: it would lead outside its folder.",
          "1 module, 2 units, 1 frame, 1 error, 0 warnings"},
         {"Grammar/units.txt"}},
        {"a unit named as the unit list",
         with({{"Grammar/units.txt", "Commas\r\nunits\r\n"}}),
         {"{}/Grammar/units.txt:2: error: The unit name \"units\" cannot be used: its unit file would be units.txt, "
          "the unit list itself.",
          "1 module, 2 units, 1 frame, 1 error, 0 warnings"},
         {"Grammar/units.txt"}},
        {"a unit named as the enciphered unit list",
         {{"modules.txt", "ENCRYPT\r\nGrammar\r\n"},
          {"Grammar/units.enc", enciphered({"Commas", "units"})},
          {"Grammar/Commas.enc", enciphered({"20", "id", "q", "ans", "a", "id"})}},
         {"{}/Grammar/units.enc:2: error: The unit name \"units\" cannot be used: its unit file would be units.enc, "
          "the unit list itself.",
          "1 module, 2 units, 1 frame, 1 error, 0 warnings"},
         {"Grammar/units.enc"}},
        {"a unit named as the unit list but for letter case",
         with({{"Grammar/units.txt", "Commas\r\nUnits\r\n"}, {"Grammar/Units.txt", commas}}),
         {"{}/Grammar/units.txt:2: warning: The unit name \"Units\" differs from the unit list's own name \"units\" "
          "only in letter case; on a file system that ignores letter case, as FAT on a USB stick does, its unit file "
          "is the unit list itself.",
          "1 module, 2 units, 2 frames, 0 errors, 1 warning"},
         {}},
        {"a unit file missing",
         with({{"Grammar/units.txt", "Commas\r\nHyphens\r\n"}}),
         {"{}/Grammar/units.txt:2: error: Grammar/Hyphens.txt: The unit file does not exist.",
          "1 module, 2 units, 1 frame, 1 error, 0 warnings"},
         {"Grammar/Hyphens.txt"}},
        {"a module folder missing",
         with({{"modules.txt", "Grammar\r\nVocabulary\r\n"}}),
         {"{}/modules.txt:2: error: The module folder \"Vocabulary\" does not exist.",
          "2 modules, 1 unit, 1 frame, 1 error, 0 warnings"},
         {"Vocabulary/units.txt"}},
        {"a unit list missing",
         with({{"modules.txt", "Grammar\r\nVocabulary\r\n"}, {"Vocabulary/notes", "x\r\n"}}),
         {"{}/modules.txt:2: error: Vocabulary/units.txt: The unit list does not exist.",
          "2 modules, 1 unit, 1 frame, 1 error, 0 warnings"},
         {"Vocabulary/units.txt"}},
        {"a unit named twice",
         with({{"Grammar/units.txt", "Commas\r\nCommas\r\n"}}),
         {"{}/Grammar/units.txt:2: error: The unit list names the unit \"Commas\" a second time (first at line 1).",
          "1 module, 1 unit, 1 frame, 1 error, 0 warnings"},
         {"Grammar/units.txt"}},
        {"an enciphered line too long to decipher",
         {{"modules.txt", "ENCRYPT\r\nGrammar\r\n"},
          {"Grammar/units.enc", enciphered({"Commas"})},
          {"Grammar/Commas.enc", enciphered({"20", "id", std::string(40000, 'x'), "ans", "a", "id"})}},
         {"{}/Grammar/Commas.enc:3: error: The line is too long to decipher.",
          "1 module, 1 unit, 0 frames, 1 error, 0 warnings"},
         {"Grammar/Commas.enc"}},
        {"names that make too long a file name",
         {{"modules.txt", longModule + "\r\n"},
          {longModule + "/units.txt", longUnit + "\r\n"},
          {longModule + "/" + longUnit + ".txt", commas}},
         {"{}/" + longModule +
              "/units.txt:1: error: The file name that the module and unit names make is 264 bytes long; a file "
              "name holds at most 255.",
          "1 module, 1 unit, 0 frames, 1 error, 0 warnings"},
         {longModule + "/units.txt"}},
        {"more than 14 answer lines",
         with({{"Grammar/Commas.txt", unit(longAnswer)}}),
         {"{}/Grammar/Commas.txt:19: warning: The frame that begins at line 3 has 16 answer lines; the drill shows "
          "the first 14 and a box for each further line.",
          "1 module, 1 unit, 1 frame, 0 errors, 1 warning"},
         {},
         false,
         2},
        {"a unit file no list names",
         with({{"Grammar/Hyphens.txt", commas}}),
         {"{}/Grammar/Hyphens.txt: warning: No unit list names this unit file, so the drill never shows it.",
          "1 module, 1 unit, 1 frame, 0 errors, 1 warning"},
         {}},
        {"names that differ only in letter case or blanks",
         with({{"modules.txt", "Grammar\r\ngrammar\r\n"},
               {"grammar/units.txt", "Commas\r\n"},
               {"grammar/Commas.txt", commas},
               {"Grammar/units.txt", "Commas\r\nCommas \r\n"},
               {"Grammar/Commas .txt", commas}}),
         {"{}/modules.txt:2: warning: The module name \"grammar\" differs from \"Grammar\" (line 1) only in letter "
          "case or by blanks at either end; learners cannot tell them apart, and some file systems cannot either.",
          "{}/Grammar/units.txt:2: warning: The unit name \"Commas \" differs from \"Commas\" (line 1) only in letter "
          "case or by blanks at either end; learners cannot tell them apart, and some file systems cannot either.",
          "2 modules, 3 units, 3 frames, 0 errors, 2 warnings"},
         {}},
        {"a file that mixes encodings",
         with({{"Grammar/Commas.txt", unit({"20", "id", "caf\xC3\xA9", "ans", "na\xEFve", "id"})}}),
         {"{}/Grammar/Commas.txt:5: warning: Line 5 is no UTF-8 while line 3 is: the file mixes encodings and reads "
          "as Windows-1252 throughout, so line 3 shows garbled; save the file in one encoding.",
          "1 module, 1 unit, 1 frame, 0 errors, 1 warning"},
         {}},
        {"an aim line without a number",
         with({{"Grammar/Commas.txt", unit({"fast", "id", "q", "ans", "a", "id"})}}),
         {"{}/Grammar/Commas.txt:1: warning: Line 1 holds no number at its start, so the aim is 0.",
          "1 module, 1 unit, 1 frame, 0 errors, 1 warning"},
         {}},
        // Plain content works as it stands; only a check asked about enciphering notes such lines.
        {"a line that could not be enciphered in plain content",
         with({{"Grammar/Commas.txt", unit({"20", "id", "q", "ans", "x\xB8y", "id"})}}),
         {"1 module, 1 unit, 1 frame, 0 errors, 0 warnings"},
         {}},
    };
}
