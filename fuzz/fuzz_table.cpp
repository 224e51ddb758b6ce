// A question and answer table of any bytes, as TSV and as CSV: it is refused only with a content
// error, or its rows are written back and read again field for field the same; a table the import
// takes makes a unit whose lines give the same questions and answers back.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "tools/content/Import.h"
#include "tools/content/Table.h"
#include "tools/content/UnitText.h"

namespace {

std::vector<std::vector<std::string>> textOf(const std::vector<TableRow>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : rows) {
        std::vector<std::string> fields;
        for (const auto& f : row.fields) fields.push_back(f.text);
        out.push_back(std::move(fields));
    }
    return out;
}

// Records as the disk reads them back: a line break inside a quoted field splits the line.
std::vector<std::string> linesOfRecords(const std::vector<std::string>& records) {
    std::vector<std::string> lines;
    for (const auto& record : records) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = record.find('\n', start);
            lines.push_back(record.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeInput("table", data, size);
    PosixDisk disk;
    for (TableFormat format : {TableFormat::Tsv, TableFormat::Csv}) {
        std::vector<TableRow> rows;
        try {
            rows = readTable(disk, path, format);
        } catch (const ProgramError& e) {
            require(e.isContentError() && e.file() == path && e.line() >= 1, "a refusal names the file and line");
            continue;
        }
        int number = 0;
        for (const auto& row : rows) {
            require(row.number > number && !row.fields.empty(), "rows in order, each with a field");
            number = row.number;
        }
        const auto text = textOf(rows);
        const auto again = parseTable(linesOfRecords(tableRecords(text, format)), format, "again");
        require(textOf(again) == text, "a table written and read again holds the same fields");

        UnitText unit;
        try {
            unit = unitOfTable(rows, path, "30", false, true);
        } catch (const ProgramError& e) {
            require(e.isContentError(), "the import refuses a table only with a content error");
            continue;
        }
        const UnitText read = unitOfLines(unitLines(unit));
        require(read.frames.size() == rows.size(), "one frame a row");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            require(joined(read.frames[i].question) == rows[i].fields[0].text, "the question comes back");
            require(joined(read.frames[i].answer) == rows[i].fields[1].text, "the answer comes back");
        }
    }
    return 0;
}
