#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/content/Table.h"

class Disk;

struct ImportRequest {
    std::string table;  // the file of the table
    TableFormat format = TableFormat::Tsv;
    bool header = false;  // the first row names the columns and is no frame
    std::string content;  // the content folder
    std::string module;
    std::string unit;
    std::optional<std::string> aim;  // line 1 of the unit; it must begin with a number
    bool norand = false;
    bool noskip = false;
    bool replace = false;  // an existing unit may be written over
};

struct ImportResult {
    std::string unitFile;
    int frames = 0;
    bool encrypted = false;
    bool addedUnit = false;    // to the module's unit list
    bool addedModule = false;  // to modules.txt
};

// The aim line written when none is given.
inline constexpr const char* kDefaultAim = "0";

// Whether an aim line begins with a number (no blank before it) that a double holds.
bool aimBeginsWithNumber(const std::string& aim);

// Makes a unit from a question and answer table: column 1 the question, column 2 the answer, a
// line break inside a field a further line. Writes the unit file (enciphered when the content
// is), adds the unit to its module's list and the module to modules.txt where they are missing,
// all whole or not at all. Refuses, as a content error with the row and column, a field that
// would make a marker line, more than 14 answer lines, more than 1500 rows, a line that cannot be
// enciphered, and an existing unit unless replace is set.
ImportResult importTable(Disk& disk, const std::string& key, const ImportRequest& request);

// The unit file's lines that a table makes, as text, with the aim and switches given: what the
// import writes, before the text code and the cipher.
struct UnitText;
UnitText unitOfTable(const std::vector<TableRow>& rows, const std::string& source, const std::string& aim, bool norand,
                     bool noskip);
