#include "tools/content/ImportSource.h"

#include "tools/content/ContentDraft.h"
#include "tools/content/DeckImport.h"

bool importsAsTable(const std::string& path) { return tableFormatOfPath(path).has_value(); }

ImportSource readImportSource(Disk& disk, const std::string& path, std::optional<TableFormat> format) {
    if (!format) format = tableFormatOfPath(path);
    if (!format) return readDeckSource(path, DeckOptions{});
    ImportSource out;
    out.source = path;
    out.table = true;
    for (const TableRow& row : readTable(disk, path, *format)) {
        std::vector<std::string> fields;
        for (const auto& field : row.fields) fields.push_back(field.text);
        out.rows.push_back(std::move(fields));
    }
    return out;
}

ImportSource readDeckSource(const std::string& path, const DeckOptions& options,
                            const std::optional<std::string>& module, std::size_t previewRows) {
    ImportSource out;
    out.source = path;
    Deck deck = readDeck(path, options);
    const DeckLayout layout = layOutDeck(deck, module);
    out.warnings = deck.warnings;
    out.notes = layout.notes;
    out.modules = layout.modules.size();
    for (const DeckModule& m : layout.modules) {
        out.units += m.units.size();
        for (const DeckUnit& u : m.units) {
            out.frames += u.frames.size();
            for (const DeckFrame& f : u.frames)
                if (out.rows.size() < previewRows)
                    out.rows.push_back({m.name, u.name, cellText(f.question), cellText(f.answer)});
        }
    }
    out.deck = std::move(deck);
    return out;
}
