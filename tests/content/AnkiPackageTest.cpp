// Anki packages of every generation, built here by Anki's published schema, read into decks: the
// newest collection of a package is the deck, the placeholder for old versions never; notes are
// frames, decks parts, HTML text, clozes gaps, media dropped and told. And every package the
// import cannot read is refused with the file, the place and what is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zstd.h>

#include <functional>
#include <string>
#include <vector>

#include "import/AnkiPackage.h"
#include "import/DeckReaders.h"
#include "platform/ProgramError.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/DeckPackages.h"

namespace {

using Lines = std::vector<std::string>;
using Path = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// "FILE|description" of the refusal, or "read" when the package was read.
std::string refusal(const std::function<void()>& read) {
    try {
        read();
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.isContentError()) << e.description();
        return e.file() + "|" + e.description();
    }
    return "read";
}

const DeckPart* partAt(const Deck& deck, const Path& path) {
    for (const auto& part : deck.parts) {
        if (part.path == path) return &part;
    }
    return nullptr;
}

AnkiSpec languages() {
    AnkiSpec spec;
    spec.types = {
        {"Basic", {"Front", "Back"}}, {"Cloze", {"Text", "Back Extra"}, true}, {"Vocab", {"Word", "Meaning", "Audio"}}};
    spec.notes = {
        {0, {"der Hund", "the dog"}, "German::Animals"},
        {0, {"die Katze<br>(f.)", "the <b>cat</b> &amp; kitten"}, "German::Animals"},
        {1, {"Berlin is the {{c1::capital}} of {{c2::Germany::country}}", "extra"}, "German"},
        {2, {"das Haus [sound:haus.mp3]", "the house", ""}, "German::Things"},
        {2, {"<img src=\"baum.jpg\">", "the tree", ""}, "German::Things"},
        {0, {"<div>un chien</div>", "<div>a dog</div><div>a hound</div>"}, "French"},
        {0, {"", "nothing asked"}, "French"},
    };
    return spec;
}

class Generations : public ::testing::TestWithParam<AnkiGeneration> {
protected:
    std::string package(const AnkiSpec& spec) {
        std::string path = dir / "deck.apkg";
        writeAnkiPackage(path, spec, GetParam());
        return path;
    }
    TempFolder dir;
};

TEST_P(Generations, ReadNotesAsFramesAndDecksAsParts) {
    const std::string path = package(languages());
    const Deck deck = readAnkiPackage(path, {});
    EXPECT_EQ(deck.source, path);
    std::vector<Path> paths;
    for (const auto& part : deck.parts) paths.push_back(part.path);
    EXPECT_THAT(paths,
                ElementsAre(Path{"French"}, Path{"German"}, Path{"German", "Animals"}, Path{"German", "Things"}));

    const DeckPart* animals = partAt(deck, {"German", "Animals"});
    ASSERT_NE(animals, nullptr);
    ASSERT_EQ(animals->frames.size(), 2u);
    EXPECT_EQ(animals->frames[0].question, Lines{"der Hund"});
    EXPECT_EQ(animals->frames[0].answer, Lines{"the dog"});
    EXPECT_EQ(animals->frames[0].where, "note 1");
    EXPECT_EQ(animals->frames[1].question, (Lines{"die Katze", "(f.)"}));
    EXPECT_EQ(animals->frames[1].answer, Lines{"the cat & kitten"});

    const DeckPart* german = partAt(deck, {"German"});
    ASSERT_NE(german, nullptr);
    ASSERT_EQ(german->frames.size(), 1u);
    EXPECT_EQ(german->frames[0].question, Lines{"Berlin is the [...] of [country]"});
    EXPECT_EQ(german->frames[0].answer, (Lines{"capital", "Germany"}));

    const DeckPart* things = partAt(deck, {"German", "Things"});
    ASSERT_NE(things, nullptr);
    ASSERT_EQ(things->frames.size(), 1u);
    EXPECT_EQ(things->frames[0].question, Lines{"das Haus"});
    EXPECT_EQ(things->frames[0].answer, Lines{"the house"});

    const DeckPart* french = partAt(deck, {"French"});
    ASSERT_NE(french, nullptr);
    ASSERT_EQ(french->frames.size(), 1u);
    EXPECT_EQ(french->frames[0].answer, (Lines{"a dog", "a hound"}));

    EXPECT_THAT(deck.warnings, ElementsAre("sound and images dropped from note type Vocab",
                                           "1 note with an empty question or answer left out",
                                           "note 5 (note type Vocab): its question holds only sound or images; "
                                           "the note is left out"));
}

TEST_P(Generations, ChooseTheFieldsByName) {
    AnkiSpec spec;
    spec.types = {{"Vocab", {"Word", "Audio", "Meaning"}}, {"Basic", {"Front", "Back"}}};
    spec.notes = {{0, {"chien", "", "dog"}}, {0, {"chat", "", "cat"}}, {1, {"front", "back"}}};
    DeckOptions options;
    options.fields = {"Meaning", "Word"};
    const Deck deck = readAnkiPackage(package(spec), options);
    ASSERT_EQ(deck.parts.size(), 1u);
    EXPECT_EQ(deck.parts[0].path, Path{"Default"});
    ASSERT_EQ(deck.parts[0].frames.size(), 2u);
    EXPECT_EQ(deck.parts[0].frames[1].question, Lines{"cat"});
    EXPECT_EQ(deck.parts[0].frames[1].answer, Lines{"chat"});
    EXPECT_THAT(deck.warnings, ElementsAre("note type Basic has no field Meaning, Word: its 1 note left out"));

    options.fields = {"Vorderseite", "Rückseite"};
    EXPECT_EQ(refusal([&] { readAnkiPackage(dir / "deck.apkg", options); }),
              dir / "deck.apkg" + "|" +
                  (GetParam() == AnkiGeneration::Anki21b  ? "collection.anki21b"
                   : GetParam() == AnkiGeneration::Anki21 ? "collection.anki21"
                                                          : "collection.anki2") +
                  ": no note type has the fields Vorderseite, Rückseite (Vocab has Word, Audio, Meaning; Basic has "
                  "Front, Back).");
}

TEST_P(Generations, PutANoteInTheDeckOfItsFirstCard) {
    AnkiSpec spec;
    spec.notes = {{0, {"q", "a"}, "B", {"A", "C"}}};
    const Deck deck = readAnkiPackage(package(spec), {});
    ASSERT_EQ(deck.parts.size(), 1u);
    EXPECT_EQ(deck.parts[0].path, Path{"B"});
    EXPECT_EQ(deck.parts[0].frames.size(), 1u);
}

TEST_P(Generations, PutANoteWhoseCardIsInAFilteredDeckInItsHomeDeck) {
    AnkiSpec spec;
    spec.notes = {{0, {"q", "a"}, "Verbs::Irregular"}};
    spec.notes[0].filteredDeck = "Cram for Monday";
    const Deck deck = readAnkiPackage(package(spec), {});
    ASSERT_EQ(deck.parts.size(), 1u);
    EXPECT_EQ(deck.parts[0].path, (Path{"Verbs", "Irregular"}));
}

TEST_P(Generations, AreReadThroughTheDispatch) {
    DeckOptions options;
    options.format = DeckFormat::AnkiPackage;
    const Deck deck = readDeck(package(languages()), options);
    EXPECT_EQ(deck.parts.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Anki, Generations,
                         ::testing::Values(AnkiGeneration::Anki2, AnkiGeneration::Anki21, AnkiGeneration::Anki21b),
                         [](const auto& generation) {
                             return std::string(generation.param == AnkiGeneration::Anki2    ? "anki2"
                                                : generation.param == AnkiGeneration::Anki21 ? "anki21"
                                                                                             : "anki21b");
                         });

class Refusals : public ::testing::Test {
protected:
    std::string path() const { return dir / "deck.apkg"; }
    std::string refused(const AnkiLimits& limits = {}) {
        return refusal([&] { readAnkiPackage(path(), {}, limits); });
    }
    std::string at(const std::string& what) const { return path() + "|" + what; }
    std::string oneNote() {
        AnkiSpec spec;
        spec.notes = {{0, {"q", "a"}}};
        return ankiCollection(spec, AnkiGeneration::Anki21b);
    }
    TempFolder dir;
};

TEST_F(Refusals, NameATruncatedZip) {
    AnkiSpec spec;
    spec.notes = {{0, {"q", "a"}}};
    writeAnkiPackage(path(), spec, AnkiGeneration::Anki21);
    const std::string whole = readFile(path());
    for (std::size_t keep : {whole.size() - 10, whole.size() / 2, std::size_t{30}}) {
        writeFile(path(), whole.substr(0, keep));
        EXPECT_THAT(refused(), HasSubstr(at("zip archive: it is cut short or damaged, or no zip archive ("))) << keep;
    }
    writeFile(path(), "");
    EXPECT_THAT(refused(), HasSubstr("zip archive: it is cut short or damaged"));
    writeFile(path(), "SQLite format 3");
    EXPECT_THAT(refused(), HasSubstr("zip archive: it is cut short or damaged"));
}

TEST_F(Refusals, NameAMissingFile) { EXPECT_EQ(refused(), at("The file does not exist.")); }

TEST_F(Refusals, NameAZipWithoutACollection) {
    writeZip(path(), {{"media", "{}"}});
    EXPECT_EQ(refused(), at("zip archive: it holds no collection.anki21b, collection.anki21 or collection.anki2, "
                            "so it is no Anki package."));
}

TEST_F(Refusals, NameACollectionThatIsNoSqlite) {
    writeZip(path(), {{"collection.anki21", std::string(4096, 'x')}});
    EXPECT_EQ(refused(), at("collection.anki21: it is no SQLite database, so no Anki collection."));
    std::string damaged = ankiCollection({}, AnkiGeneration::Anki21);
    for (std::size_t i = 100; i < damaged.size(); i += 7) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    writeZip(path(), {{"collection.anki21", damaged}});
    EXPECT_THAT(refused(), HasSubstr(at("collection.anki21: ")));
}

TEST_F(Refusals, NameAnSqliteFileThatIsNoAnkiCollection) {
    deck_packages::Db db;
    db.exec("CREATE TABLE people (name text); INSERT INTO people VALUES ('Ann');");
    writeZip(path(), {{"collection.anki2", db.bytes()}});
    EXPECT_EQ(refused(), at("collection.anki2: it has no table col, so it is no Anki collection."));
}

TEST_F(Refusals, NameASchemaItDoesNotKnow) {
    for (std::int64_t schema : {10, 12, 19}) {
        AnkiSpec spec;
        spec.schema = schema;
        writeAnkiPackage(path(), spec, AnkiGeneration::Anki21);
        EXPECT_EQ(refused(), at("collection.anki21: its schema " + std::to_string(schema) +
                                " is one the import does not know (it reads 11 and 15 to 18)."));
    }
    // The newer schema's number in a collection that lacks its tables.
    AnkiSpec spec;
    spec.schema = 18;
    writeZip(path(), {{"collection.anki21", ankiCollection(spec, AnkiGeneration::Anki21)}});
    EXPECT_EQ(refused(),
              at("collection.anki21: its schema 18 has no table notetypes, so it is no Anki collection the import "
                 "can read."));
}

TEST_F(Refusals, NameAPackageThatHoldsOnlyThePlaceholder) {
    writeZip(path(), {{"collection.anki2", ankiPlaceholder()}, {"media", "{}"}});
    EXPECT_EQ(refused(), at("collection.anki2: it holds only the note that Anki leaves for its old versions, not "
                            "the deck."));
}

TEST_F(Refusals, NameAMemberOfTwoGigabytesBeforeReadingIt) {
    writeZip(path(), {{"collection.anki21", oneNote()}});
    // The sizes the zip states for the member, in its local header and its directory, made 2 GB.
    std::string bytes = readFile(path());
    auto setSize = [&](const std::string& signature, std::size_t offset) {
        const std::size_t at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        const std::uint32_t size = 0x80000000u;
        for (int i = 0; i < 4; ++i) bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    setSize(std::string("PK\x03\x04", 4), 22);
    setSize(std::string("PK\x01\x02", 4), 24);
    writeFile(path(), bytes);
    EXPECT_EQ(refused(), at("collection.anki21: it is 2.1 GB unpacked, more than the 500 MB the import reads."));
}

TEST_F(Refusals, NameAMemberWhoseBytesAreDamaged) {
    writeZip(path(), {{"collection.anki21", ankiCollection({}, AnkiGeneration::Anki21)}});
    std::string bytes = readFile(path());
    const std::size_t data = bytes.find(std::string("PK\x03\x04", 4)) + 30 + std::string("collection.anki21").size();
    bytes[data + 20] = static_cast<char>(bytes[data + 20] ^ 0xFF);
    writeFile(path(), bytes);
    EXPECT_THAT(refused(), HasSubstr(at("collection.anki21: it cannot be unpacked (")));
}

TEST_F(Refusals, NameAZstdFrameThatStatesTooMuch) {
    writeZip(path(), {{"collection.anki21b", zstdPacked(std::string(3'000'000, '\0'))}});
    AnkiLimits limits;
    limits.collection = 1'000'000;
    EXPECT_EQ(refused(limits), at("collection.anki21b: its zstd frame states 3 MB unpacked, more than the 1 MB the "
                                  "import reads."));
}

TEST_F(Refusals, UnpackAZstdFrameThatStatesNothingOnlyToTheLimit) {
    const std::string big(3'000'000, '\0');
    std::unique_ptr<ZSTD_CCtx, std::size_t (*)(ZSTD_CCtx*)> cctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_contentSizeFlag, 0);
    std::string packed(ZSTD_compressBound(big.size()), '\0');
    std::size_t out = 0;
    {
        ZSTD_inBuffer in{big.data(), big.size(), 0};
        ZSTD_outBuffer o{packed.data(), packed.size(), 0};
        // A streamed frame does not state its size.
        while (ZSTD_compressStream2(cctx.get(), &o, &in, ZSTD_e_end) != 0) {
        }
        out = o.pos;
    }
    packed.resize(out);
    ASSERT_EQ(ZSTD_getFrameContentSize(packed.data(), packed.size()), ZSTD_CONTENTSIZE_UNKNOWN);
    writeZip(path(), {{"collection.anki21b", packed}});
    AnkiLimits limits;
    limits.collection = 1'000'000;
    EXPECT_EQ(refused(limits), at("collection.anki21b: it unpacks to more than the 1 MB the import reads."));
}

TEST_F(Refusals, NameADamagedZstdFrame) {
    writeZip(path(), {{"collection.anki21b", oneNote()}});
    EXPECT_EQ(refused(), at("collection.anki21b: it is no zstd frame, or a damaged one."));
    std::string packed = zstdPacked(oneNote());
    writeZip(path(), {{"collection.anki21b", packed.substr(0, packed.size() / 2)}});
    EXPECT_THAT(refused(), HasSubstr(at("collection.anki21b: its zstd frame is ")));
}

TEST_F(Refusals, NameANoteOfAMissingNoteType) {
    AnkiSpec spec;
    spec.notes = {{0, {"q", "a"}}, {3, {"q", "a"}}};
    writeAnkiPackage(path(), spec, AnkiGeneration::Anki2);
    EXPECT_EQ(refused(), at("collection.anki2: note 2 is of a note type the collection does not hold "
                            "(1600000000003)."));
}

TEST_F(Refusals, NameNoteTypesThatAreNoJson) {
    deck_packages::Db db;
    deck_packages::createCommonTables(db);
    db.exec("INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', '{not json', '{}', '{}', '{}')");
    writeZip(path(), {{"collection.anki2", db.bytes()}});
    EXPECT_EQ(refused(), at("collection.anki2: its note types (col.models) are no JSON object, so it is no Anki "
                            "collection the import can read."));
}

}  // namespace
