#include "tools/content/DraftEdits.h"

#include <algorithm>

#include "tools/content/ContentText.h"
#include "tools/content/Table.h"

namespace {

using Index = std::size_t;
Index at(int i) { return static_cast<Index>(i); }

UnitDraft& ownUnit(ContentDraft& draft, int module, int unit) {
    UnitPtr& slot = draft.modules[at(module)].units[at(unit)];
    auto copy = std::make_shared<UnitDraft>(*slot);
    UnitDraft& mine = *copy;
    slot = std::move(copy);
    return mine;
}

// Marker of a frame made here: "id", with the unit's switches put back where they were read.
void keepSwitches(UnitDraft& unit, bool norand, bool noskip) {
    if (keepsFileOrder(unit.text) != norand || hidesRemove(unit.text) != noskip) setSwitches(unit.text, norand, noskip);
}

template <typename T>
void moveBlock(std::vector<T>& items, Index first, Index count, Index to) {
    std::vector<T> block(items.begin() + static_cast<std::ptrdiff_t>(first),
                         items.begin() + static_cast<std::ptrdiff_t>(first + count));
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(first),
                items.begin() + static_cast<std::ptrdiff_t>(first + count));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(to), block.begin(), block.end());
}

}  // namespace

namespace edits {

ContentDraft addModule(ContentDraft draft, int index, const std::string& name) {
    ModuleDraft module;
    module.id = draft.nextId++;
    module.name = name;
    draft.modules.insert(draft.modules.begin() + index, std::move(module));
    return draft;
}

ContentDraft renameModule(ContentDraft draft, int module, const std::string& name) {
    draft.modules[at(module)].name = name;
    return draft;
}

ContentDraft removeModule(ContentDraft draft, int module) {
    draft.modules.erase(draft.modules.begin() + module);
    return draft;
}

ContentDraft moveModule(ContentDraft draft, int module, int to) {
    moveBlock(draft.modules, at(module), 1, at(to));
    return draft;
}

ContentDraft addUnit(ContentDraft draft, int module, int index, const std::string& name) {
    auto unit = std::make_shared<UnitDraft>();
    unit->id = draft.nextId++;
    unit->name = name;
    unit->text.aim = "0";
    auto& units = draft.modules[at(module)].units;
    units.insert(units.begin() + index, std::move(unit));
    return draft;
}

ContentDraft renameUnit(ContentDraft draft, int module, int unit, const std::string& name) {
    ownUnit(draft, module, unit).name = name;
    return draft;
}

ContentDraft removeUnit(ContentDraft draft, int module, int unit) {
    auto& units = draft.modules[at(module)].units;
    units.erase(units.begin() + unit);
    return draft;
}

ContentDraft moveUnit(ContentDraft draft, int module, int unit, int to) {
    moveBlock(draft.modules[at(module)].units, at(unit), 1, at(to));
    return draft;
}

ContentDraft setAim(ContentDraft draft, int module, int unit, const std::string& aim) {
    ownUnit(draft, module, unit).text.aim = aim;
    return draft;
}

ContentDraft setSwitches(ContentDraft draft, int module, int unit, bool norand, bool noskip) {
    keepSwitches(ownUnit(draft, module, unit), norand, noskip);
    return draft;
}

ContentDraft setCell(ContentDraft draft, int module, int unit, int frame, int column, const std::string& text) {
    UnitFrame& f = ownUnit(draft, module, unit).text.frames[at(frame)];
    (column == 0 ? f.question : f.answer) = cellLines(text);
    return draft;
}

ContentDraft insertFrames(ContentDraft draft, int module, int unit, int index, const std::vector<UnitFrame>& frames) {
    UnitDraft& u = ownUnit(draft, module, unit);
    const bool norand = keepsFileOrder(u.text);
    const bool noskip = hidesRemove(u.text);
    std::vector<UnitFrame> added = frames;
    for (auto& f : added) f.marker = "id";
    u.text.frames.insert(u.text.frames.begin() + index, added.begin(), added.end());
    keepSwitches(u, norand, noskip);
    return draft;
}

ContentDraft removeFrames(ContentDraft draft, int module, int unit, int first, int count) {
    UnitDraft& u = ownUnit(draft, module, unit);
    const bool norand = keepsFileOrder(u.text);
    const bool noskip = hidesRemove(u.text);
    u.text.frames.erase(u.text.frames.begin() + first, u.text.frames.begin() + first + count);
    keepSwitches(u, norand, noskip);
    return draft;
}

ContentDraft moveFrames(ContentDraft draft, int module, int unit, int first, int count, int to) {
    UnitDraft& u = ownUnit(draft, module, unit);
    // The markers stay in their places: a switch read from the file stays where it was.
    std::vector<std::string> markers;
    for (const auto& f : u.text.frames) markers.push_back(f.marker);
    moveBlock(u.text.frames, at(first), at(count), at(to));
    for (std::size_t i = 0; i < markers.size(); ++i) u.text.frames[i].marker = markers[i];
    return draft;
}

ContentDraft setEncrypted(ContentDraft draft, bool encrypted) {
    draft.encrypted = encrypted;
    return draft;
}

}  // namespace edits

std::string framesAsTsv(const std::vector<UnitFrame>& frames) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& f : frames) rows.push_back({cellText(f.question), cellText(f.answer)});
    // The table writer's records, made text again: the clipboard holds text, not a file's bytes.
    const std::vector<std::string> records = decodeLines(tableRecords(rows, TableFormat::Tsv));
    std::string text;
    for (const auto& r : records) text += r + "\n";
    return text;
}

std::vector<UnitFrame> framesOfTsv(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    std::vector<std::vector<std::string>> rows;
    for (const TableRow& row : parseTable(lines, TableFormat::Tsv, "the clipboard")) {
        std::vector<std::string> fields;
        for (const auto& field : row.fields) fields.push_back(field.text);
        rows.push_back(std::move(fields));
    }
    return framesOfRows(rows, 0, 1);
}

std::vector<UnitFrame> framesOfRows(const std::vector<std::vector<std::string>>& rows, int question, int answer) {
    std::vector<UnitFrame> frames;
    for (const auto& row : rows) {
        UnitFrame f;
        if (question >= 0 && at(question) < row.size()) f.question = cellLines(row[at(question)]);
        if (answer >= 0 && at(answer) < row.size()) f.answer = cellLines(row[at(answer)]);
        frames.push_back(std::move(f));
    }
    return frames;
}
