#include "import/DelimitedText.h"

#include "platform/ProgramError.h"
#include "platform/TextCode.h"

std::string textOfBytes(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    return decodeText(bytes, textCodeOf(bytes));
}

std::vector<DelimitedRecord> splitRecords(std::string_view text, std::string_view separator, bool quoting,
                                          const std::string& source, int firstLine) {
    if (separator.empty()) throw ProgramError::content(source, 0, "the separator is empty.");
    std::vector<DelimitedRecord> records;
    int line = firstLine;
    std::size_t i = 0;
    const auto lineEnd = [&](std::size_t at) { return text[at] == '\n' || text[at] == '\r'; };
    const auto skipLineEnd = [&](std::size_t& at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        ++at;
        ++line;
    };
    while (i < text.size()) {
        DelimitedRecord record;
        record.line = line;
        bool ended = false;
        while (!ended) {
            std::string field;
            if (quoting && i < text.size() && text[i] == '"') {
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size())
                        throw ProgramError::content(source, opened,
                                                    "the quoted field that begins here has no closing quote.");
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                    if (text[i] == '\n' || text[i] == '\r') {
                        field += '\n';
                        ++i;
                        ++line;
                        continue;
                    }
                    field += text[i++];
                }
            }
            // Unquoted (or what follows a closing quote): up to the separator or the line's end.
            while (i < text.size() && !lineEnd(i) && text.substr(i, separator.size()) != separator) field += text[i++];
            record.fields.push_back(std::move(field));
            if (i >= text.size()) {
                ended = true;
            } else if (lineEnd(i)) {
                skipLineEnd(i);
                ended = true;
            } else {
                i += separator.size();
            }
        }
        bool empty = true;
        for (const auto& f : record.fields) empty = empty && f.empty();
        if (!empty) records.push_back(std::move(record));
    }
    return records;
}
