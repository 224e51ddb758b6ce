#include "tools/content/ContentTool.h"

#include <map>
#include <optional>
#include <set>

#include "core/Version.h"
#include "files/ContentCipher.h"
#include "files/FileLines.h"
#include "import/DeckReaders.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/ShownText.h"
#include "platform/TextCode.h"
#include "tools/content/ContentCheck.h"
#include "tools/content/DeckImport.h"
#include "tools/content/Export.h"
#include "tools/content/FolderCipher.h"
#include "tools/content/FolderClaim.h"
#include "tools/content/Import.h"

namespace {

constexpr const char* kName = "vantaro-content";

// Thrown for a fault in the command line itself. runCommand catches it, adds the usage text and
// gives status 2, where a ProgramError gives 1.
struct UsageError {
    std::string what;
};

// The words of a command: its positional arguments and its options.
struct Words {
    std::vector<std::string> positional;
    // Keyed by the option with its dashes, as in "--module". One value for each is enough, as
    // wordsOf refuses an option given twice.
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool has(const std::string& flag) const { return flags.count(flag) > 0; }
    std::optional<std::string> value(const std::string& option) const {
        auto it = values.find(option);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    std::string required(const std::string& option) const {
        auto v = value(option);
        if (!v) throw UsageError{"the command needs " + option + " NAME."};
        return *v;
    }
};

// Bytes as a message can show them: those beyond ASCII, and controls, as \xHH.
std::string shownBytes(const std::string& bytes) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        // Through unsigned char the byte lies in 0 to 255, as the range test and the two hex
        // digits need. E9 is beyond ASCII and becomes \xe9: 14 picks 'e', 9 picks '9'.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xf];
        }
    }
    return out;
}

// Module and unit names, and the aim, are text: the drill program reads its lists by the text
// rule and looks for folders and files by their names' UTF-8 bytes, so a name in other bytes
// would make a folder it never finds.
std::optional<std::string> textValue(const Words& w, const std::string& option) {
    // An option that was not given comes back as no value, not as an error, so that an optional
    // one such as --aim can use this too. requiredText adds the test for presence.
    std::optional<std::string> v = w.value(option);
    if (!v) return v;
    TextRule rule;
    rule.see(*v);
    if (rule.validUtf8()) return v;
    const std::string why = option == "--aim" ? "the aim is text, line 1 of the unit file"
                                              : "module and unit names are text, and the drill program finds their "
                                                "folders and files by the UTF-8 form of the names";
    throw UsageError{option + " \"" + shownBytes(*v) + "\" is not UTF-8: " + why +
                     "; give it in UTF-8, as a terminal set to UTF-8 does."};
}
std::string requiredText(const Words& w, const std::string& option) {
    // Called only for its throw: past this line the option is known to be there, so the result of
    // textValue can be dereferenced.
    w.required(option);
    return *textValue(w, option);
}

// The arguments of a command that takes one folder or table (what) and the options given.
Words wordsOf(const std::vector<std::string>& arguments, const std::set<std::string>& valued,
              const std::set<std::string>& flags, const char* what) {
    Words w;
    // Starts at 1 because arguments[0] is the command, which is used here only in messages.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string word = arguments[i];
        std::string value;
        bool inlineValue = false;
        // Only words with two dashes are split, at the first '=': "--unit=a=b" gives the option
        // --unit with the value "a=b". A table named "a=b.csv" stays whole, and "-o=x" is refused
        // as an unknown option.
        if (word.rfind("--", 0) == 0) {
            if (auto eq = word.find('='); eq != std::string::npos) {
                value = word.substr(eq + 1);
                word = word.substr(0, eq);
                inlineValue = true;
            }
        }
        if (valued.count(word)) {
            if (!inlineValue) {
                if (i + 1 == arguments.size()) throw UsageError{word + " needs a value."};
                // The next word is the value whatever it looks like, so "--module --unit" names a
                // module "--unit". Advancing i here keeps that word from being read again as an
                // option.
                value = arguments[++i];
            }
            if (w.values.count(word)) throw UsageError{word + " is given twice."};
            w.values[word] = value;
        } else if (flags.count(word) && !inlineValue) {
            // A flag takes no value: "--header=yes" falls through to the unknown options. Giving a
            // flag twice changes nothing, as the flags are a set.
            w.flags.insert(word);
        } else if (word.size() > 1 && word[0] == '-') {
            // The message quotes arguments[i], as word has lost its "=value" part by now. A lone
            // "-" is too short for this branch and counts as positional, while a path that begins
            // with a dash has to be given as "./-name".
            throw UsageError{"unknown option " + arguments[i] + " for " + arguments[0] + "."};
        } else {
            w.positional.push_back(word);
        }
    }
    if (w.positional.size() != 1)
        throw UsageError{arguments[0] + " takes one " + what + ", not " + std::to_string(w.positional.size()) + "."};
    return w;
}

// An explicit --format wins over the file name. When neither tells the format, import
// (pathRequired true) must stop, since it would have to guess how to read the table; export can
// choose freely and writes TSV.
TableFormat formatFor(const Words& w, const std::string& path, bool pathRequired) {
    if (auto name = w.value("--format")) {
        if (auto f = tableFormatNamed(*name)) return *f;
        throw UsageError{"--format is tsv or csv, not " + *name + "."};
    }
    if (auto f = tableFormatOfPath(path)) return *f;
    if (!pathRequired) return TableFormat::Tsv;
    throw UsageError{"the name " + path + " does not tell the format (.tsv, .tab or .csv); give --format tsv or csv."};
}

// With a file the text reads "lessons/modules.txt:3: error: ...", and the line is left out when it
// is 0. Without a file the tool's own name stands in front.
std::string describe(const ProgramError& e, const char* kind = "error") {
    std::string text;
    if (!e.file().empty()) {
        text = e.file();
        if (e.line() > 0) text += ":" + std::to_string(e.line());
        text += ": ";
    } else {
        text = std::string(kName) + ": ";
    }
    return text + kind + ": " + e.description() + "\n";
}

// Only 1 takes the singular: "1 frame", but "0 frames" and "2 frames".
std::string plural(int n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A deck of another program: modules and units named after its title and its decks.
int runDeckImport(const Words& w, DeckFormat format, Disk& disk, const std::string& key, ToolOutput& output) {
    for (const char* option : {"--unit", "--header"})
        if (w.value(option) || w.has(option))
            throw UsageError{std::string(option) + " is for tables (tsv, csv); a deck's units are named after its " +
                             "lessons or decks."};
    DeckImportRequest r;
    r.file = w.positional[0];
    r.options.format = format;
    r.content = w.value("--content").value_or(".");
    r.module = textValue(w, "--module");
    r.aim = textValue(w, "--aim");
    r.norand = w.has("--norand");
    r.noskip = w.has("--noskip");
    r.replace = w.has("--replace");
    r.options.extras = w.has("--extras");
    if (auto side = w.value("--question-side")) {
        if (side->empty() || side->size() > 3 || side->find_first_not_of("0123456789") != std::string::npos)
            throw UsageError{
                "--question-side is the number of the identifier the question comes from (0, 1, ...), "
                "not " +
                *side + "."};
        r.options.questionSide = std::stoi(*side);
    }
    if (auto fields = w.value("--fields")) {
        const std::size_t comma = fields->find(',');
        if (comma == std::string::npos || fields->find(',', comma + 1) != std::string::npos)
            throw UsageError{"--fields names two fields, the question's and the answer's: --fields Front,Back."};
        r.options.fields = {fields->substr(0, comma), fields->substr(comma + 1)};
    }
    r.options.separator = w.value("--separator");
    const FolderClaim claim(disk, r.content, key, output.err);
    const DeckImportResult result = importDeck(disk, key, r);
    for (const auto& warning : result.warnings) output.err += r.file + ": warning: " + warning + "\n";
    for (const auto& note : result.notes) output.err += r.file + ": note: " + note + "\n";
    for (const auto& unit : result.units) {
        output.out += "Wrote " + unit.unitFile + ": " + plural(unit.frames, "frame", "frames") +
                      (result.encrypted ? ", enciphered" : "") + ".\n";
        if (unit.added) output.out += "Added the unit " + unit.unit + " to the unit list of " + unit.module + ".\n";
    }
    for (const auto& module : result.addedModules) output.out += "Added the module " + module + " to modules.txt.\n";
    return 0;
}

// The format of the file to import: a table's (tsv, csv), or a deck's of another program.
std::optional<DeckFormat> deckFormatFor(const Words& w, const std::string& path) {
    if (auto name = w.value("--format")) {
        if (tableFormatNamed(*name)) return std::nullopt;
        if (auto f = deckFormatNamed(*name)) return f;
        throw UsageError{"--format is tsv or csv, not " + *name + "."};
    }
    // A separator named makes any file a copied table, whatever its name.
    if (w.value("--separator")) return DeckFormat::Table;
    if (tableFormatOfPath(path)) return std::nullopt;
    if (auto f = deckFormatOf(path)) return f;
    return std::nullopt;
}

int runImport(const std::vector<std::string>& arguments, Disk& disk, const std::string& key, ToolOutput& output) {
    const Words w =
        wordsOf(arguments,
                {"--module", "--unit", "--aim", "--content", "--format", "--question-side", "--fields", "--separator"},
                {"--norand", "--noskip", "--replace", "--header", "--extras"}, "table");
    if (auto deck = deckFormatFor(w, w.positional[0])) return runDeckImport(w, *deck, disk, key, output);
    for (const char* option : {"--question-side", "--fields", "--separator", "--extras"})
        if (w.value(option) || w.has(option))
            throw UsageError{std::string(option) + " is for the decks of other programs, not for tables (tsv, csv)."};
    ImportRequest r;
    r.table = w.positional[0];
    r.format = formatFor(w, r.table, true);
    r.header = w.has("--header");
    r.content = w.value("--content").value_or(".");
    r.module = requiredText(w, "--module");
    r.unit = requiredText(w, "--unit");
    r.aim = textValue(w, "--aim");
    r.norand = w.has("--norand");
    r.noskip = w.has("--noskip");
    r.replace = w.has("--replace");
    const FolderClaim claim(disk, r.content, key, output.err);
    const ImportResult result = importTable(disk, key, r);
    output.out += "Wrote " + result.unitFile + ": " + plural(result.frames, "frame", "frames") +
                  (result.encrypted ? ", enciphered" : "") + ".\n";
    if (result.addedUnit) output.out += "Added the unit " + r.unit + " to the unit list of " + r.module + ".\n";
    if (result.addedModule) output.out += "Added the module " + r.module + " to modules.txt.\n";
    return 0;
}

// The table comes back through its own string, not through output.out, because runContentTool
// passes the output through shownLines and the table must keep its bytes.
int runExport(const std::vector<std::string>& arguments, Disk& disk, const std::string& key, ToolOutput& output,
              std::string& table) {
    const Words w = wordsOf(arguments, {"--module", "--unit", "--format", "-o"}, {"--header"}, "folder");
    ExportRequest r;
    r.content = w.positional[0];
    r.module = requiredText(w, "--module");
    r.unit = requiredText(w, "--unit");
    const std::optional<std::string> file = w.value("-o");
    r.format = formatFor(w, file.value_or(""), false);
    r.header = w.has("--header");
    const FolderClaim claim(disk, r.content, key, output.err);
    const ExportResult result = exportTable(disk, key, r);
    // Warnings and the notes below go to the error output, so that standard output holds nothing
    // but the table when no -o is given.
    for (const auto& warning : result.warnings) output.err += result.unitFile + ": warning: " + warning + "\n";
    if (file) {
        writeFileLines(disk, *file, result.records);
        output.out += "Wrote " + *file + ": " + plural(result.frames, "row", "rows") + ".\n";
    } else {
        // Each record is ended by CR LF, the last one too.
        for (const auto& record : result.records) table += record + "\r\n";
    }
    // Builds a command line that can be pasted into a shell, hence shellWord around names and
    // paths that may hold blanks. TABLE stands in for the file when the table went to standard
    // output. --replace belongs there because the unit just exported already exists.
    output.err += std::string(kName) + ": note: to make the unit again: " + kName + " import " +
                  shellWord(file.value_or("TABLE")) + " --content " + shellWord(r.content) + " --module " +
                  shellWord(r.module) + " --unit " + shellWord(r.unit) + " " + result.importOptions + " --replace";
    // Import would take the format from the file name, so it is spelled out wherever the name is
    // missing, tells nothing, or tells another format: "-o verbs.csv --format tsv" needs "
    // --format tsv" in the note.
    if (!file || tableFormatOfPath(*file) != r.format)
        output.err += r.format == TableFormat::Csv ? " --format csv" : " --format tsv";
    output.err += "\n";
    if (!result.sameFile)
        output.err += std::string(kName) +
                      ": note: the unit file that import writes drills the same but differs from " + result.unitFile +
                      " (where its markers stand, its aim line or its text code).\n";
    return 0;
}

// Serves both encrypt and decrypt; the direction only changes what cipherFolder does and the first
// word of the message. No options are accepted.
int runCipher(const std::vector<std::string>& arguments, Disk& disk, const std::string& key, ToolOutput& output,
              CipherDirection direction) {
    const Words w = wordsOf(arguments, {}, {}, "folder");
    const FolderClaim claim(disk, w.positional[0], key, output.err);
    const FolderCipherResult result = cipherFolder(disk, w.positional[0], direction, key);
    output.out += std::string(direction == CipherDirection::Encipher ? "Enciphered " : "Deciphered ") +
                  w.positional[0] + ": " + plural(result.modules, "module", "modules") + ", " +
                  plural(result.files, "file", "files") + ".\n";
    return 0;
}

int runCheck(const std::vector<std::string>& arguments, Disk& disk, const std::string& key, ToolOutput& output) {
    const Words w = wordsOf(arguments, {}, {"--will-encrypt"}, "folder");
    const FolderClaim claim(disk, w.positional[0], key, output.err);
    CheckOptions options;
    options.willEncrypt = w.has("--will-encrypt");
    const CheckReport report = checkContent(disk, key, w.positional[0], options);
    output.out += reportText(report);
    // Warnings and notes leave the status at 0, so a script can stop on errors alone.
    return report.errors() > 0 ? 1 : 0;
}

}  // namespace

std::string contentToolUsage() {
    return "usage: vantaro-content check FOLDER [--will-encrypt]\n"
           "       vantaro-content import TABLE --module NAME --unit NAME [--content FOLDER] [--aim N]\n"
           "                              [--format tsv|csv] [--header] [--norand] [--noskip] [--replace]\n"
           "       vantaro-content import DECK [--content FOLDER] [--module NAME] [--aim N] [--norand] [--noskip]\n"
           "                              [--replace] [--format kvtml|anki|anki-text|mnemosyne|mnemosyne-text|table]\n"
           "                              [--question-side N] [--extras] [--fields Q,A] [--separator S]\n"
           "       vantaro-content export FOLDER --module NAME --unit NAME [--format tsv|csv] [--header] [-o FILE]\n"
           "       vantaro-content encrypt FOLDER\n"
           "       vantaro-content decrypt FOLDER\n"
           "       vantaro-content [edit [FOLDER]]\n"
           "       vantaro-content --help | --version\n";
}

std::string contentToolHelp() {
    return contentToolUsage() +
           "\n"
           "Commands:\n"
           "  check FOLDER    Reads the content folder as the drill program reads it and lists every\n"
           "                  problem as FILE:LINE: error: or warning:, then a summary line.\n"
           "                  Exit status 1 when there is an error.\n"
           "                    vantaro-content check ~/lessons\n"
           "  import TABLE    Makes a unit from a table saved as .tsv, .tab or .csv (the question in\n"
           "                  column 1, the answer in column 2), and adds the unit to the module's\n"
           "                  unit list and the module to modules.txt where they are missing.\n"
           "                    vantaro-content import verbs.csv --header --content ~/lessons \\\n"
           "                        --module Grammar --unit 'Verb forms' --aim 15\n"
           "  import DECK     Makes a module from a deck of another program, one unit a lesson or deck\n"
           "                  of it: KVTML (.kvtml) of Parley and KWordQuiz, Anki packages (.apkg,\n"
           "                  .colpkg) and Anki's text export (its #separator: header), Mnemosyne's\n"
           "                  .cards files and its text export (--format mnemosyne-text), and tables\n"
           "                  copied from web flashcard sites (--separator). It says what it split,\n"
           "                  joined or renamed to meet the limits of units and names.\n"
           "                    vantaro-content import french_verbs.kvtml --content ~/lessons\n"
           "                    vantaro-content import German.apkg --content ~/lessons --fields Front,Back\n"
           "  export FOLDER   Writes a unit back as a table, to standard output or to FILE, and says\n"
           "                  the import command that makes the unit again.\n"
           "                    vantaro-content export ~/lessons --module Grammar --unit 'Verb forms' \\\n"
           "                        -o verbs.csv\n"
           "  encrypt FOLDER  Enciphers the whole content folder: ENCRYPT at the top of modules.txt,\n"
           "                  every unit list and unit file from .txt to .enc.\n"
           "                    vantaro-content encrypt ~/lessons\n"
           "  decrypt FOLDER  Deciphers an enciphered content folder back to .txt files.\n"
           "                    vantaro-content decrypt ~/lessons\n"
           "  edit [FOLDER]   Opens the content window on the folder (no command at all opens it\n"
           "                  empty): modules, units and frames edited, checked as you type and\n"
           "                  saved file by file. Needs a display.\n"
           "                    vantaro-content edit ~/lessons\n"
           "\n"
           "Options:\n"
           "  --module NAME, --unit NAME  the module and the unit, as the lists name them\n"
           "  --content FOLDER            the content folder of import (the current folder by default)\n"
           "  --aim N                     line 1 of the unit file, the aim (0 by default)\n"
           "  --format tsv|csv            the table's format where its name does not tell it\n"
           "  --header                    the table's first row names the columns\n"
           "  --norand                    the unit is drilled in the table's order\n"
           "  --noskip                    the unit hides Remove\n"
           "  --replace                   import writes over a unit that exists\n"
           "  --format NAME               a deck's format where its name and first bytes do not tell it\n"
           "  --question-side N           KVTML: the identifier (language) the question comes from, from 0\n"
           "  --extras                    KVTML, Mnemosyne: comments and pronunciations as answer lines\n"
           "  --fields Q,A                Anki: the fields of the question and the answer, by name\n"
           "  --separator S               a copied table: what stands between question and answer (tab,\n"
           "                              comma, semicolon or the characters)\n"
           "  --will-encrypt              check notes the lines of plain content the cipher cannot take\n"
           "  -o FILE                     where export writes the table\n"
           "\n"
           "Each command writes its files whole or not at all; a run ended midway is undone by the\n"
           "next run on the folder. See man vantaro-content.\n";
}

namespace {

int runCommand(const std::vector<std::string>& arguments, Disk& disk, const std::string& key, ToolOutput& output,
               std::string& table) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        output.out += contentToolHelp();
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        output.out += std::string(kName) + " " + kVantaroVersion + "\n";
        return 0;
    }
    try {
        if (arguments.empty()) throw UsageError{"no command given."};
        const std::string& command = arguments[0];
        if (command == "check") return runCheck(arguments, disk, key, output);
        if (command == "import") return runImport(arguments, disk, key, output);
        if (command == "export") return runExport(arguments, disk, key, output, table);
        if (command == "encrypt") return runCipher(arguments, disk, key, output, CipherDirection::Encipher);
        if (command == "decrypt") return runCipher(arguments, disk, key, output, CipherDirection::Decipher);
        if (command == "edit") throw UsageError{"edit opens the content window, which needs a display (none is set)."};
        throw UsageError{"unknown command " + command + "."};
    } catch (const UsageError& e) {
        output.err += std::string(kName) + ": " + e.what + "\n" + contentToolUsage();
        return 2;
    } catch (const ProgramError& e) {
        output.err += describe(e);
        return 1;
    }
}

}  // namespace

int runContentTool(const std::vector<std::string>& arguments, Disk& disk, const std::string& key, ToolOutput& output) {
    // Messages carry names and lines from the files and the command line; a table exported to
    // standard output is data and goes as it is.
    ToolOutput said;
    std::string table;
    const int code = runCommand(arguments, disk, key, said, table);
    // An export to standard output leaves said.out empty, so the table stands there alone. The
    // caller's strings are added to, not replaced, and only once the command has finished.
    output.out += shownLines(said.out) + table;
    output.err += shownLines(said.err);
    return code;
}
