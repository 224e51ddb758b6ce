/*
 * Turns one unit file into table records and works out the import options that would rebuild it.
 * The unit first goes through countUnit, which stops the export at the first problem; then the raw
 * lines are read again, deciphered, decoded and split into frames, one table row each. At the end
 * the unit is put together as an import would leave it and compared with the file's lines, which
 * decides sameFile.
 */
#include "tools/content/Export.h"

#include "files/ContentPlace.h"
#include "files/ContentProblems.h"
#include "files/FileLines.h"
#include "files/LineCipher.h"
#include "files/UnitFile.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/ContentText.h"
#include "tools/content/Import.h"
#include "tools/content/UnitText.h"

namespace {

// Puts line ends between the lines and none after the last, so no lines and one empty line both
// give an empty text.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace

// Text made only of the listed characters stays bare. Other text goes in single quotes, where a
// quote must close, be escaped and reopen: it's becomes 'it'\''s'. Empty text becomes '', so it
// still counts as a word.
std::string shellWord(const std::string& text) {
    if (!text.empty() &&
        text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,_+-/") ==
            std::string::npos)
        return text;
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ExportResult exportTable(Disk& disk, const std::string& key, const ExportRequest& request) {
    const ModuleListFile modules = readModuleListFile(disk, request.content);
    if (!modules.exists) throw ProgramError::content(modules.path, 0, "The module list does not exist.");

    const ContentPlace place{request.content, key, modules.encrypted, unitExtension(modules.encrypted)};
    const UnitName name{request.module, request.unit};
    ExportResult result;
    result.unitFile = unitFilePath(place, name);
    {
        // Run only for the errors it throws; the deck it counts is dropped at the end of the
        // block.
        FirstErrorThrown problems;
        UnitDeck counted;
        countUnit(disk, place, name, counted, problems);
    }

    std::vector<std::string> stored = readFileLines(disk, result.unitFile);
    std::vector<std::string> plain = stored;
    if (modules.encrypted)
        for (auto& line : plain) decryptInPlace(line, key);
    const UnitText unit = unitOfLines(decodeLines(plain));

    std::vector<std::vector<std::string>> rows;
    // The header is a row of the table but no frame, so result.frames does not count it.
    if (request.header) rows.push_back({kQuestionHeader, kAnswerHeader});
    for (std::size_t i = 0; i < unit.frames.size(); ++i) {
        const UnitFrame& frame = unit.frames[i];
        rows.push_back({joined(frame.question), joined(frame.answer)});
        if (frame.answer.size() > static_cast<std::size_t>(kAnswerLines))
            result.warnings.push_back("frame " + std::to_string(i) + " has " + std::to_string(frame.answer.size()) +
                                      " answer lines; the drill shows the first 14, and the import refuses more.");
        if (frame.question.size() == 1 && frame.question[0].empty())
            result.warnings.push_back("frame " + std::to_string(i) +
                                      " has one empty question line, which the table holds as no line.");
        if (frame.answer.size() == 1 && frame.answer[0].empty())
            result.warnings.push_back("frame " + std::to_string(i) +
                                      " has one empty answer line, which the table holds as no line.");
    }
    result.records = tableRecords(rows, request.format);
    result.frames = static_cast<int>(unit.frames.size());

    const bool norand = keepsFileOrder(unit);
    const bool noskip = hidesRemove(unit);
    // An aim that does not begin with a number is replaced by the default in the options, and
    // sameFile is then false whatever the lines hold.
    const bool aimReadsBack = aimBeginsWithNumber(unit.aim);
    result.importOptions = "--aim " + shellWord(aimReadsBack ? unit.aim : kDefaultAim);
    if (norand) result.importOptions += " --norand";
    if (noskip) result.importOptions += " --noskip";
    if (request.header) result.importOptions += " --header";

    // What the import would write from this table, against what the file holds.
    UnitText again = unit;
    setSwitches(again, norand, noskip);
    // A lone empty line becomes an empty cell, which comes back as no line, so it is dropped here
    // too. Such a unit then differs from its file.
    for (auto& frame : again.frames) {
        if (frame.question.size() == 1 && frame.question[0].empty()) frame.question.clear();
        if (frame.answer.size() == 1 && frame.answer[0].empty()) frame.answer.clear();
    }
    // Compared with the deciphered lines before decoding, so a file in another text code counts as
    // different even when its text is the same.
    std::vector<std::string> written = encodeFileLines(unitLines(again));
    result.sameFile = aimReadsBack && written == plain;
    return result;
}
