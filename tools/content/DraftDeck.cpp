#include "tools/content/DraftDeck.h"

#include "platform/ProgramError.h"
#include "tools/content/ContentFolder.h"
#include "tools/content/DeckImport.h"
#include "tools/content/Import.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

DraftDeck addDeckToDraft(ContentDraft draft, const Deck& deck, const std::optional<std::string>& module) {
    const DeckLayout layout = layOutDeck(deck, module);
    DraftDeck out;
    out.notes = layout.notes;
    for (const DeckModule& laid : layout.modules) {
        int m = -1;
        for (std::size_t i = 0; i < draft.modules.size(); ++i) {
            const std::string& name = draft.modules[i].name;
            if (name == laid.name) {
                m = static_cast<int>(i);
                break;
            }
            if (lookAlike(name, laid.name))
                throw ProgramError::content(deck.source, 0,
                                            "The folder has the module " + quoted(name) + ", which differs from " +
                                                quoted(laid.name) +
                                                " only in letter case or blanks; rename one of them first.");
        }
        if (m < 0) {
            ModuleDraft added;
            added.id = draft.nextId++;
            added.name = laid.name;
            draft.modules.push_back(std::move(added));
            m = static_cast<int>(draft.modules.size()) - 1;
        }
        ModuleDraft& target = draft.modules[static_cast<std::size_t>(m)];
        for (const DeckUnit& unit : laid.units) {
            for (const UnitPtr& other : target.units)
                if (other->name == unit.name || lookAlike(other->name, unit.name))
                    throw ProgramError::content(
                        deck.source, 0,
                        "The module " + quoted(target.name) + " has the unit " + quoted(other->name) + " already" +
                            (other->name == unit.name
                                 ? ""
                                 : ", which differs from " + quoted(unit.name) + " only in letter case or blanks") +
                            "; rename or remove it first.");
            auto made = std::make_shared<UnitDraft>();
            made->id = draft.nextId++;
            made->name = unit.name;
            made->text.aim = kDefaultAim;
            for (const DeckFrame& f : unit.frames) made->text.frames.push_back(UnitFrame{f.question, f.answer, "id"});
            if (out.firstModule < 0) {
                out.firstModule = m;
                out.firstUnit = static_cast<int>(target.units.size());
            }
            out.frames += static_cast<int>(made->text.frames.size());
            ++out.units;
            target.units.push_back(std::move(made));
        }
    }
    out.draft = std::move(draft);
    return out;
}
