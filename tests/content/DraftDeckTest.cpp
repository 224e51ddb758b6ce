// A deck of another program imported into the content window's draft: laid out as the import
// command lays it out, saved it gives the very files the command writes, the check finds nothing,
// and what the draft has already is refused, not overwritten.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentWorld.h"
#include "core/Settings.h"
#include "platform/ProgramError.h"
#include "tests/support/DeckPackages.h"
#include "tools/content/ContentCheck.h"
#include "tools/content/DeckImport.h"
#include "tools/content/DraftDeck.h"
#include "tools/content/DraftSave.h"
#include "tools/content/ImportSource.h"

namespace {

using ::testing::HasSubstr;

const std::string kKey = cipherKeySetting();

// A Debian file of KHangMan with lessons, and an Anki package with nested decks, HTML and a deck
// name the drill program cannot take as it is.
struct DeckCase {
    const char* name;
    std::string (*make)(const std::string& dir);
    DeckOptions options;
};

std::string debianKvtml(const std::string&) { return "/usr/share/apps/kvtml/nn/animals.kvtml"; }

std::string ankiPackage(const std::string& dir) {
    AnkiSpec spec;
    spec.types = {{"Basic", {"Front", "Back"}}, {"Vocab", {"Word", "Meaning"}}};
    spec.notes = {
        {0, {"der Hund", "the dog"}, "German::Animals"},
        {0, {"die Katze<br>(f.)", "the <b>cat</b> &amp; kitten"}, "German::Animals"},
        {1, {"das Haus", "the house"}, "German::Things/Stuff"},
        {0, {"<div>un chien</div>", "<div>a dog</div><div>a hound</div>"}, "French"},
    };
    std::string path = dir + "/Languages.apkg";
    writeAnkiPackage(path, spec, AnkiGeneration::Anki21);
    return path;
}

// Two identifiers, nested lessons, a comment for --extras and an entry in no lesson.
std::string twoSidedKvtml(const std::string& dir) {
    std::string path = dir + "/verbs.kvtml";
    writeFile(path,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n"
              "<information><title>French verbs</title></information>\n<identifiers>"
              "<identifier id=\"0\"><locale>en</locale></identifier>"
              "<identifier id=\"1\"><locale>fr</locale></identifier></identifiers>\n<entries>"
              "<entry id=\"0\"><translation id=\"0\"><text>to be</text></translation>"
              "<translation id=\"1\"><text>être</text><comment>irregular</comment></translation></entry>"
              "<entry id=\"1\"><translation id=\"0\"><text>to have</text></translation>"
              "<translation id=\"1\"><text>avoir</text></translation></entry>"
              "<entry id=\"2\"><translation id=\"0\"><text>to speak</text></translation>"
              "<translation id=\"1\"><text>parler</text></translation></entry>"
              "</entries>\n<lessons><container><name>Irregular</name><entry id=\"0\"/>"
              "<container><name>Very</name><entry id=\"1\"/></container></container></lessons>\n</kvtml>\n");
    return path;
}

const DeckCase kCases[] = {
    {"KVTML of Debian", debianKvtml, {}},
    {"Anki package", ankiPackage, {}},
    {"KVTML of two sides", twoSidedKvtml, {}},
    {"KVTML, the other side asked, with extras", twoSidedKvtml, DeckOptions{std::nullopt, 1, true, {}, std::nullopt}},
};

TEST(DraftDeck, SavedTheDraftWritesWhatTheImportCommandWritesAndChecksClean) {
    for (const DeckCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        const std::string file = c.make(t.path());
        copyFolder(VANTARO_SAMPLE "/plain", t / "command");
        copyFolder(VANTARO_SAMPLE "/plain", t / "window");
        PosixDisk disk;
        DeckImportRequest request;
        request.file = file;
        request.options = c.options;
        request.content = t / "command";
        importDeck(disk, kKey, request);

        OpenedFolder opened = openContentFolder(disk, t / "window", kKey);
        const std::size_t modulesBefore = opened.draft.modules.size();
        const ImportSource source = readDeckSource(file, c.options);
        ASSERT_TRUE(source.deck);
        const DraftDeck added = addDeckToDraft(opened.draft, *source.deck);
        EXPECT_EQ(static_cast<std::size_t>(added.frames), source.frames);
        EXPECT_EQ(static_cast<std::size_t>(added.units), source.units);
        EXPECT_GT(added.units, 0);
        EXPECT_EQ(added.draft.modules.size(), modulesBefore + source.modules);
        EXPECT_EQ(added.firstModule, static_cast<int>(modulesBefore));
        EXPECT_EQ(added.firstUnit, 0);
        // The units of the old draft are shared, not copied: the step costs what it adds.
        for (std::size_t m = 0; m < modulesBefore; ++m)
            for (std::size_t u = 0; u < opened.draft.modules[m].units.size(); ++u)
                EXPECT_EQ(added.draft.modules[m].units[u], opened.draft.modules[m].units[u]);

        SavePlan plan = planSave(disk, added.draft, opened.origins, kKey);
        plan.change.apply(disk);
        EXPECT_EQ(snapshot(t / "window"), snapshot(t / "command"));
        const CheckReport check = checkContent(disk, kKey, t / "window");
        EXPECT_EQ(check.errors(), 0) << reportText(check);
        EXPECT_EQ(check.warnings(), 0) << reportText(check);
    }
}

TEST(DraftDeck, ThePreviewHoldsTheFirstFramesAsLaidOutAndTheLayoutsNotes) {
    TempFolder t;
    const std::string file = ankiPackage(t.path());
    const ImportSource source = readDeckSource(file, {}, std::nullopt, 2);
    EXPECT_FALSE(source.table);
    EXPECT_EQ(source.frames, 4u);
    EXPECT_EQ(source.modules, 1u);
    ASSERT_EQ(source.rows.size(), 2u);
    EXPECT_EQ(source.rows[0], (std::vector<std::string>{"Languages", "French", "un chien", "a dog\na hound"}));
    ASSERT_FALSE(source.notes.empty());
    EXPECT_THAT(source.notes.back(), HasSubstr("\"German - Things/Stuff\" becomes the unit \"German - Things-Stuff\""));
    // The module named by the teacher instead of the deck's title.
    EXPECT_EQ(readDeckSource(file, {}, std::string("Words"), 1).rows[0][0], "Words");
}

TEST(DraftDeck, AUnitTheDraftHasAlreadyIsRefusedAndTheDraftKept) {
    TempFolder t;
    const std::string file = ankiPackage(t.path());
    PosixDisk disk;
    copyFolder(VANTARO_SAMPLE "/plain", t / "c");
    OpenedFolder opened = openContentFolder(disk, t / "c", kKey);
    const ImportSource source = readDeckSource(file, {});
    const DraftDeck once = addDeckToDraft(opened.draft, *source.deck);
    try {
        addDeckToDraft(once.draft, *source.deck);
        ADD_FAILURE() << "a second import of the deck was taken";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_THAT(e.description(), HasSubstr("The module \"Languages\" has the unit \"French\" already"));
    }
    // A module that differs only in letter case.
    try {
        addDeckToDraft(opened.draft, *source.deck, std::string("vocabulary"));
        ADD_FAILURE() << "a look-alike module was taken";
    } catch (const ProgramError& e) {
        EXPECT_THAT(e.description(), HasSubstr("differs from \"vocabulary\" only in letter case"));
    }
    // Under its own name a deck goes into a module the draft has.
    const DraftDeck into = addDeckToDraft(opened.draft, *source.deck, opened.draft.modules[0].name);
    EXPECT_EQ(into.draft.modules.size(), opened.draft.modules.size());
    EXPECT_EQ(into.firstModule, 0);
    EXPECT_EQ(static_cast<std::size_t>(into.firstUnit), opened.draft.modules[0].units.size());
}

}  // namespace
