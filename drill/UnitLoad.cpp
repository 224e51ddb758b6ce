#include "drill/UnitLoad.h"

#include <utility>

#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "drill/DrillState.h"
#include "files/ContentProblems.h"
#include "files/NumberForms.h"
#include "files/UnitFile.h"
#include "platform/Boxes.h"
#include "platform/Locale.h"

namespace {

// The drill state's rows and switches lent to a deck for one pass and given back however it ends:
// a move each way, the rows never copied.
class LentDeck {
public:
    explicit LentDeck(DrillState& d) : d_(d) {
        deck.frames = std::move(d.frames);
        deck.framecount = d.framecount;
        deck.shuffle = d.shuffle;
        deck.removable = d.removable;
        deck.text = d.text;
    }
    ~LentDeck() {
        d_.frames = std::move(deck.frames);
        d_.framecount = deck.framecount;
        d_.shuffle = deck.shuffle;
        d_.removable = deck.removable;
        d_.text = deck.text;
    }
    LentDeck(const LentDeck&) = delete;
    LentDeck& operator=(const LentDeck&) = delete;

    UnitDeck deck;

private:
    DrillState& d_;
};

}  // namespace

void countframes(Module1& m, DrillState& d) {
    FirstErrorThrown problems;
    scanUnitFile(m, d, problems);
}

void scanUnitFile(Module1& m, DrillState& d, ContentProblems& problems) {
    const UnitName unit = chosenUnit(m);
    LentDeck lent(d);
    if (countUnit(m.sys.disk, contentPlace(m), unit, lent.deck, problems)) m.s.framesleft = lent.deck.framecount;
}

void loadframes(Module1& m, DrillState& d) {
    m.s.elapsed = 0;
    const UnitName unit = chosenUnit(m);
    LentDeck lent(d);
    struct AimShown {
        Module1& m;
        UnitDeck& deck;
        // The aim stands once line 1 is read, also when a later line ends the pass.
        ~AimShown() {
            if (deck.aim) m.s.aimtext = localeNumber(*deck.aim, m.sys.locale.decimalSign());
        }
    } aim{m, lent.deck};
    lent.deck.aim.reset();
    loadUnit(m.sys.disk, contentPlace(m), unit, lent.deck, [&](int frame, const std::string& line) {
        m.sys.boxes.ok("Frame #" + plainNumber(frame) + " answer is too long\r" + line, kProgramTitle);
    });
}
