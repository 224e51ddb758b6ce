#include "tools/content/ImportSource.h"

#include "import/DeckReaders.h"
#include "tools/content/ContentDraft.h"

ImportSource readImportSource(Disk& disk, const std::string& path, std::optional<TableFormat> format) {
    ImportSource out;
    out.source = path;
    if (!format) format = tableFormatOfPath(path);
    if (format) {
        out.table = true;
        for (const TableRow& row : readTable(disk, path, *format)) {
            std::vector<std::string> fields;
            for (const auto& field : row.fields) fields.push_back(field.text);
            out.rows.push_back(std::move(fields));
        }
        return out;
    }
    const Deck deck = readDeck(path, DeckOptions{});
    out.warnings = deck.warnings;
    for (const DeckPart& part : deck.parts) {
        std::string name;
        for (const auto& p : part.path) name += (name.empty() ? "" : "::") + p;
        for (const DeckFrame& frame : part.frames)
            out.rows.push_back({cellText(frame.question), cellText(frame.answer), name});
    }
    return out;
}
