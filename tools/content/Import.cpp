#include "tools/content/Import.h"

#include "files/ContentCipher.h"
#include "files/FileLines.h"
#include "files/LineCipher.h"
#include "files/SafeNames.h"
#include "platform/Disk.h"
#include "platform/NumberText.h"
#include "platform/ProgramError.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/ContentText.h"
#include "tools/content/FolderChange.h"
#include "tools/content/UnitText.h"

namespace {

constexpr int kMaxRows = 1500;
constexpr std::size_t kMaxAnswerLines = 14;
constexpr std::size_t kMaxNames = 24;

// Where a line of the unit file comes from: a field of the table, or the command line.
struct Origin {
    int row = 0;  // 0: not from the table
    int column = 0;
    int line = 0;  // of the table's file
};

ProgramError refusal(const std::string& what) { return ProgramError::content("", 0, what); }

ProgramError at(const std::string& source, const Origin& o, const std::string& what) {
    return ProgramError::content(source, o.line,
                                 "row " + std::to_string(o.row) + ", column " + std::to_string(o.column) + ": " + what);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The unit of the table with where each of its lines comes from.
struct TracedUnit {
    UnitText unit;
    std::vector<Origin> origins;  // one per line of unitLines(unit)
};

TracedUnit traced(const std::vector<TableRow>& rows, const std::string& source, const std::string& aim, bool norand,
                  bool noskip) {
    if (rows.empty()) throw ProgramError::content(source, 0, "The table holds no rows.");
    TracedUnit t;
    t.unit.aim = aim;
    t.origins = {Origin{}, Origin{}};
    for (const TableRow& row : rows) {
        Origin o{row.number, 1, row.line};
        if (static_cast<int>(t.unit.frames.size()) >= kMaxRows)
            throw at(source, o, "the table has more than 1500 rows; a unit holds at most 1500 frames.");
        if (row.fields.size() < 2) {
            std::string hint;
            if (row.fields[0].text.find(';') != std::string::npos)
                hint = " (Is the table separated by semicolons? Save it with commas or tabs.)";
            throw at(source, o,
                     "the row has one column only; a row holds the question in column 1 and the answer in column 2, "
                     "an empty answer as an empty column." +
                         hint);
        }
        for (std::size_t c = 2; c < row.fields.size(); ++c)
            if (!row.fields[c].text.empty())
                throw at(source, Origin{row.number, static_cast<int>(c + 1), row.fields[c].line},
                         "the row has more than two columns; only the question (column 1) and the answer (column "
                         "2) make a frame.");
        UnitFrame frame;
        frame.question = fieldLines(row.fields[0].text);
        frame.answer = fieldLines(row.fields[1].text);
        for (std::size_t k = 0; k < frame.question.size(); ++k) {
            const std::string& line = frame.question[k];
            Origin lo{row.number, 1, row.fields[0].line + static_cast<int>(k)};
            if (isMarkerWord(line) || line == "ans")
                throw at(source, lo,
                         "the line " + quoted(line) +
                             " would end the question in the unit file; a question line cannot be id, norand, "
                             "noskip or ans.");
            t.origins.push_back(lo);
        }
        t.origins.push_back(Origin{row.number, 1, row.fields[0].line});  // "ans"
        if (frame.answer.size() > kMaxAnswerLines)
            throw at(source, Origin{row.number, 2, row.fields[1].line},
                     "the answer has " + std::to_string(frame.answer.size()) +
                         " lines; a frame shows at most 14 answer lines.");
        for (std::size_t k = 0; k < frame.answer.size(); ++k) {
            const std::string& line = frame.answer[k];
            Origin lo{row.number, 2, row.fields[1].line + static_cast<int>(k)};
            if (isMarkerWord(line))
                throw at(source, lo,
                         "the line " + quoted(line) +
                             " would close the frame in the unit file; an answer line cannot be id, norand or "
                             "noskip.");
            t.origins.push_back(lo);
        }
        t.origins.push_back(Origin{row.number, 2, row.fields[1].line});  // the marker
        t.unit.frames.push_back(std::move(frame));
    }
    setSwitches(t.unit, norand, noskip);
    return t;
}

void requireName(const std::string& name, bool module) {
    // nameFault answers with the reason as text, and an empty text means the name can be used.
    if (std::string fault = nameFault(name, module); !fault.empty()) throw refusal(fault);
}

void requireAim(const std::string& aim) {
    if (aim.find_first_of("\r\n") != std::string::npos) throw refusal("The aim holds a line break.");
    if (!aimBeginsWithNumber(aim)) throw refusal("The aim " + quoted(aim) + " does not begin with a number.");
}

// A name already in a list that differs from the new one only in case or outer blanks.
void requireNoLookAlike(const std::vector<std::string>& names, const std::string& name, const std::string& list,
                        const char* kind) {
    for (const auto& other : names)
        if (lookAlike(other, name))
            throw refusal(list + " names the " + kind + " " + quoted(other) + ", which differs from " + quoted(name) +
                          " only in letter case or blanks; use the same name, or one that differs more.");
}

std::vector<std::string> enciphered(const std::vector<std::string>& lines, const std::string& key,
                                    const std::string& source) {
    return cipherLines(lines, CipherDirection::Encipher, key, source);
}

}  // namespace

// The count of characters that leadingNumber took decides: none means no number, and an error from
// it counts the same. A leading blank is turned down before that, so "0" passes and " 5" does not.
bool aimBeginsWithNumber(const std::string& aim) {
    if (aim.empty() || aim.front() == ' ') return false;
    std::size_t used = 0;
    try {
        leadingNumber(aim, &used);
    } catch (const ProgramError&) {
        return false;
    }
    return used > 0;
}

UnitText unitOfTable(const std::vector<TableRow>& rows, const std::string& source, const std::string& aim, bool norand,
                     bool noskip) {
    // Applies the same row checks as the import and drops the origins. The aim is taken as given,
    // without requireAim.
    return traced(rows, source, aim, norand, noskip).unit;
}

ImportResult importTable(Disk& disk, const std::string& key, const ImportRequest& request) {
    requireName(request.module, true);
    requireName(request.unit, false);
    const std::string aim = request.aim.value_or(kDefaultAim);
    requireAim(aim);

    std::vector<TableRow> rows = readTable(disk, request.table, request.format);
    // Drops the first row that holds anything, as blank rows are gone by now. The other rows keep
    // their numbers, so with a header in row 1 an error in the first question still says row 2.
    if (request.header && !rows.empty()) rows.erase(rows.begin());
    const TracedUnit made = traced(rows, request.table, aim, request.norand, request.noskip);

    const std::string& folder = request.content;
    FolderChange change(folder);
    const bool folderExists = disk.entryExists(folder);
    if (!folderExists) change.createFolder(folder);
    // A folder that is still to be made has no lists to read, so empty ones stand in for them here
    // and for the units below.
    const ModuleListFile modules = folderExists ? readModuleListFile(disk, folder) : ModuleListFile{};
    const std::string modulesPath = joinPath(folder, "modules.txt");

    ImportResult result;
    result.encrypted = modules.encrypted;
    const std::string ext = unitExtension(modules.encrypted);
    // Both names are measured before any change is planned, although only the first file is
    // written here.
    requireFileNameLength(request.unit + ext, modulesPath);
    requireFileNameLength(request.module + request.unit + ".skp", modulesPath);

    bool moduleListed = false;
    for (const auto& name : modules.names) moduleListed = moduleListed || name == request.module;
    if (!moduleListed) {
        requireNoLookAlike(modules.names, request.module, modulesPath, "module");
        // The limit is tested only for a name to be added, so a unit can still go into a listed
        // module when the list is full.
        if (modules.names.size() >= kMaxNames)
            throw refusal(modulesPath + " names 24 modules already; the module screen has room for 24.");
    }
    const std::string moduleFolder = joinPath(folder, request.module);
    // Asked apart from the list, since a listed module may lack its folder and an unlisted one may
    // have it.
    if (!folderExists || !disk.entryExists(moduleFolder)) change.createFolder(moduleFolder);

    const UnitListFile units =
        folderExists ? readUnitListFile(disk, folder, request.module, modules.encrypted, key) : UnitListFile{};
    const std::string unitsPath = joinPath(moduleFolder, "units" + ext);
    bool unitListed = false;
    for (const auto& name : units.names) unitListed = unitListed || name == request.unit;
    result.unitFile = joinPath(moduleFolder, request.unit + ext);
    const bool unitFileExists = folderExists && disk.fileExists(result.unitFile);
    // Either trace counts as an existing unit: a name in the list without its file, or a file the
    // list does not name. With replace set, the file is written over and a missing name is still
    // added below.
    if ((unitListed || unitFileExists) && !request.replace)
        throw refusal("The unit " + quoted(request.unit) + " exists already (" +
                      (unitListed ? unitsPath + " names it" : result.unitFile + " is there") +
                      "); give --replace to write over it.");
    if (!unitListed) {
        requireNoLookAlike(units.names, request.unit, unitsPath, "unit");
        if (units.names.size() >= kMaxNames)
            throw refusal(unitsPath + " names 24 units already; the practice screen has room for 24.");
    }

    // The unit file: one text code for the whole file, then the cipher line by line.
    std::vector<std::string> unitFile = encodeFileLines(unitLines(made.unit));
    if (modules.encrypted) {
        try {
            unitFile = enciphered(unitFile, key, result.unitFile);
        } catch (const ProgramError& e) {
            const Origin& o = made.origins.at(static_cast<std::size_t>(e.line() - 1));
            if (o.row == 0) throw refusal("The aim " + quoted(aim) + " cannot be enciphered: " + e.description());
            throw at(request.table, o, "the line cannot be enciphered: " + e.description());
        }
    }
    std::optional<std::vector<std::string>> before;
    if (unitFileExists) before = readFileLines(disk, result.unitFile);
    change.write(result.unitFile, unitFile, before);

    if (!unitListed) {
        // The name joins the plain list and the whole list is enciphered anew, whereas old below
        // is the file as it is stored.
        std::vector<std::string> list = withLineAdded(units.plain, request.unit);
        if (modules.encrypted) {
            try {
                list = enciphered(list, key, unitsPath);
            } catch (const ProgramError& e) {
                throw refusal("The unit name " + quoted(request.unit) + " cannot be enciphered: " + e.description());
            }
        }
        std::optional<std::vector<std::string>> old;
        if (units.exists) old = readFileLines(disk, unitsPath);
        change.write(unitsPath, list, old);
        result.addedUnit = true;
    }
    if (!moduleListed) {
        std::optional<std::vector<std::string>> old;
        if (modules.exists) old = modules.stored;
        // Written from its stored lines with no cipher, even in an enciphered folder: this list is
        // read without the key and tells whether the rest needs it.
        change.write(modulesPath, withLineAdded(modules.stored, request.module), old);
        result.addedModule = true;
    }
    // The disk is first handed to the change here, so every check that can refuse the import must
    // stay above.
    change.apply(disk);
    result.frames = static_cast<int>(made.unit.frames.size());
    return result;
}
