#include "tools/content/Table.h"

#include <algorithm>

#include "files/FileLines.h"
#include "files/SpreadsheetCell.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"
#include "tools/content/ContentText.h"

namespace {

// Changes only A to Z, whatever the locale; other bytes stay as they are.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    // Without this test a text shorter than the suffix would make the start position fall before
    // its beginning.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return lowered(a) == lowered(b); });
}

std::string shown(char c) {
    if (c == '\t') return "a tab";
    if (static_cast<unsigned char>(c) < 32) return "the control character " + std::to_string(int(c));
    return "\"" + std::string(1, c) + "\"";
}

// Holds references to the lines and the source, so both must outlive it. index_ and at_ always
// name the next character to read.
class Parser {
public:
    Parser(const std::vector<std::string>& lines, char separator, const std::string& source)
        : lines_(lines), separator_(separator), source_(source) {}

    std::vector<TableRow> rows() {
        std::vector<TableRow> out;
        int number = 0;
        while (index_ < lines_.size()) {
            TableRow row;
            row.number = ++number;
            // Taken before the fields are read, because a quoted field with breaks moves index_
            // on.
            row.line = lineNumber();
            bool more = true;
            while (more) more = field(row);
            // The last field leaves index_ on the line where the row ended, which may be well
            // below the one where it began.
            ++index_;
            at_ = 0;
            // A quoted empty field keeps its row: a line of separators only is dropped, but one
            // that holds just "" stays as a row with one empty field. tableRecords relies on this
            // for blank rows.
            const bool empty = std::all_of(row.fields.begin(), row.fields.end(),
                                           [](const TableField& f) { return f.text.empty() && !f.quoted; });
            if (!empty) out.push_back(std::move(row));
        }
        return out;
    }

private:
    int lineNumber() const { return static_cast<int>(index_) + 1; }
    const std::string& line() const { return lines_[index_]; }

    // The field at fault is not in the row yet, so its column is the number of finished fields
    // plus one.
    ProgramError fault(const TableRow& row, int line, const std::string& what) const {
        return ProgramError::content(
            source_, line,
            "row " + std::to_string(row.number) + ", column " + std::to_string(row.fields.size() + 1) + ": " + what);
    }

    // Reads one field into the row; whether another field follows on the same row.
    bool field(TableRow& row) {
        TableField f;
        f.line = lineNumber();
        if (at_ < line().size() && line()[at_] == '"') {
            f.quoted = true;
            ++at_;
            // Each round copies up to the next quote. For "say ""hi""" it takes say and a blank,
            // sees a doubled quote and adds one, takes hi, adds another, and then meets the single
            // quote that closes the field.
            for (;;) {
                const std::size_t quote = line().find('"', at_);
                if (quote == std::string::npos) {
                    // No quote is left on this line, so the field goes on in the next one. The
                    // lines come without their ends, hence the break put back below.
                    f.text.append(line(), at_);
                    if (index_ + 1 == lines_.size())
                        throw fault(row, f.line, "the quoted field that begins here has no closing quote.");
                    f.text += '\n';
                    ++index_;
                    at_ = 0;
                    continue;
                }
                f.text.append(line(), at_, quote - at_);
                at_ = quote + 1;
                if (at_ < line().size() && line()[at_] == '"') {
                    f.text += '"';
                    ++at_;
                    continue;
                }
                break;
            }
            if (at_ < line().size() && line()[at_] != separator_)
                throw fault(row, lineNumber(),
                            "the closing quote of the field is followed by " + shown(line()[at_]) +
                                "; a quote inside a quoted field is written twice (\"\").");
        } else {
            // When no separator follows, find gives npos and min turns it into the end of the
            // line. A quote later in an unquoted field is ordinary text.
            const std::size_t end = std::min(line().find(separator_, at_), line().size());
            f.text.assign(line(), at_, end - at_);
            at_ = end;
        }
        f.text = textOfSpreadsheetCell(f.text);
        row.fields.push_back(std::move(f));
        // Only the end of the line ends the row. After a separator in last place the result is
        // still true, and the next call reads one empty field, so "a," has two fields.
        if (at_ >= line().size()) return false;
        ++at_;  // the separator
        return true;
    }

    const std::vector<std::string>& lines_;
    const char separator_;
    const std::string& source_;
    std::size_t index_ = 0;
    std::size_t at_ = 0;
};

bool needsQuotes(const std::string& text, char separator) {
    return text.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string::npos;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::optional<TableFormat> tableFormatNamed(std::string_view name) {
    if (name == "tsv") return TableFormat::Tsv;
    if (name == "csv") return TableFormat::Csv;
    return std::nullopt;
}

std::optional<TableFormat> tableFormatOfPath(std::string_view path) {
    if (endsWithNoCase(path, ".tsv") || endsWithNoCase(path, ".tab")) return TableFormat::Tsv;
    if (endsWithNoCase(path, ".csv")) return TableFormat::Csv;
    return std::nullopt;
}

char separatorOf(TableFormat format) { return format == TableFormat::Tsv ? '\t' : ','; }

std::vector<TableRow> parseTable(const std::vector<std::string>& lines, TableFormat format, const std::string& source) {
    // Kept in a variable of its own because the Parser only refers to it.
    const std::vector<std::string> text = decodeLines(lines);
    return Parser(text, separatorOf(format), source).rows();
}

std::vector<TableRow> readTable(Disk& disk, const std::string& path, TableFormat format) {
    return parseTable(readFileLines(disk, path), format, path);
}

std::vector<std::string> tableRecords(const std::vector<std::vector<std::string>>& rows, TableFormat format) {
    const char separator = separatorOf(format);
    std::vector<std::string> records;
    records.reserve(rows.size());
    std::string first;  // the first cell as written, before its quotes
    for (const auto& row : rows) {
        std::string record;
        // A row of empty fields would read as no row at all: its first field is quoted.
        const bool blank = std::all_of(row.begin(), row.end(), [](const std::string& f) { return f.empty(); });
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) record += separator;
            const std::string cell = spreadsheetCell(row[i]);
            // Remembered for the repair at the end, which replaces the first cell by its quoted
            // form and keeps the rest of the record. It needs the encoded length of the unquoted
            // cell to know where that rest begins.
            if (records.empty() && i == 0) first = cell;
            // The mark test looks at the original text, while the quote test looks at the cell as
            // it will be written.
            const bool quote = needsQuotes(cell, separator) || needsSpreadsheetMark(row[i]) || (blank && i == 0);
            record += quote ? quoted(cell) : cell;
        }
        records.push_back(std::move(record));
    }
    // Asked before encoding and over all records together, since a single character outside
    // Windows-1252 puts the whole table into UTF-8.
    const bool utf8 = fileWritingCode(records) == TextCode::Utf8;
    records = encodeFileLines(records);
    if (utf8 && !records.empty()) records[0].insert(0, kByteOrderMark);
    // Windows-1252 bytes that begin like a byte-order mark would lose it on reading: quoted, the
    // field begins with the quote instead.
    if (!utf8 && !records.empty() && withoutByteOrderMark(records[0]).size() != records[0].size())
        records[0] = encodeCp1252(quoted(first)) + records[0].substr(encodeCp1252(first).size());
    return records;
}

std::vector<std::string> fieldLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}
