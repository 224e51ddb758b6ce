// Mnemosyne's .cards export, built here by its published format (the XML log entries its sync
// protocol defines, in a zip with METADATA), read into a deck: each fact a frame by its card type,
// tags the parts; and every file it cannot read refused with the place and what is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "import/DeckReaders.h"
#include "import/MnemosyneCards.h"
#include "platform/ProgramError.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/DeckPackages.h"

namespace {

using Lines = std::vector<std::string>;
using Path = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Mnemosyne : public ::testing::Test {
protected:
    std::string path() const { return dir / "capitals.cards"; }
    std::string refused() {
        try {
            readMnemosyneCards(path(), {});
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
            EXPECT_EQ(e.file(), path());
            return e.description();
        }
        return "read";
    }
    void cardsXml(const std::string& xml) { writeZip(path(), {{"cards.xml", xml}, {"METADATA", ""}}); }
    TempFolder dir;
};

std::vector<MnemosyneFact> facts() {
    return {
        {"1", {{"f", "France"}, {"b", "Paris"}}, {"Geography::Europe"}},
        {"2", {{"f", "Spain & <i>Portugal</i>"}, {"b", "Madrid\nLisbon"}}, {"Geography::Europe", "Other"}, 2},
        {"3", {{"f", "la casa"}, {"p_1", "KA-sa"}, {"m_1", "the house"}, {"n", "feminine"}}, {"Spanish"}},
        {"5", {{"text", "The capital of [Italy] is [Rome:city]."}}, {"Geography"}},
        {"1::my own", {{"f", "Japan"}, {"b", "Tokyo"}}, {}},
        {"1", {{"f", "<img src=\"flag.png\">"}, {"b", "Germany"}}, {"Geography"}},
        {"1", {{"f", "   "}, {"b", "nothing asked"}}, {"Geography"}},
    };
}

TEST_F(Mnemosyne, ReadsFactsAsFramesAndTagsAsParts) {
    writeMnemosyneCards(path(), facts(), "World &amp; more");
    const Deck deck = readMnemosyneCards(path(), {});
    EXPECT_EQ(deck.source, path());
    EXPECT_EQ(deck.title, "World & more");
    std::vector<Path> paths;
    for (const auto& part : deck.parts) paths.push_back(part.path);
    EXPECT_THAT(paths, ElementsAre(Path{}, Path{"Geography"}, Path{"Geography", "Europe"}, Path{"Spanish"}));

    const auto& untagged = deck.parts[0].frames;
    ASSERT_EQ(untagged.size(), 1u);
    EXPECT_EQ(untagged[0].question, Lines{"Japan"});  // a clone of front-to-back reads as its original
    EXPECT_EQ(untagged[0].where, "fact 5");

    const auto& geography = deck.parts[1].frames;
    ASSERT_EQ(geography.size(), 1u);
    EXPECT_EQ(geography[0].question, Lines{"The capital of [...] is [city]."});
    EXPECT_EQ(geography[0].answer, (Lines{"Italy", "Rome"}));

    const auto& europe = deck.parts[2].frames;
    ASSERT_EQ(europe.size(), 2u);  // the reverse card of a fact is the same frame
    EXPECT_EQ(europe[0].question, Lines{"France"});
    EXPECT_EQ(europe[0].answer, Lines{"Paris"});
    EXPECT_EQ(europe[1].question, Lines{"Spain & Portugal"});
    EXPECT_EQ(europe[1].answer, (Lines{"Madrid", "Lisbon"}));

    const auto& spanish = deck.parts[3].frames;
    ASSERT_EQ(spanish.size(), 1u);
    EXPECT_EQ(spanish[0].answer, Lines{"the house"});

    EXPECT_THAT(deck.warnings,
                ElementsAre("sound and images dropped from card type Front-to-back only",
                            "1 fact with an empty question or answer left out",
                            "fact 6 (card type Front-to-back only): its question holds only sound or images; the fact "
                            "is left out"));
}

TEST_F(Mnemosyne, GivesPronunciationAndNotesAsFurtherAnswerLinesWithExtras) {
    writeMnemosyneCards(path(), facts());
    DeckOptions options;
    options.extras = true;
    const Deck deck = readMnemosyneCards(path(), options);
    ASSERT_EQ(deck.parts[3].frames.size(), 1u);
    EXPECT_EQ(deck.parts[3].frames[0].answer, (Lines{"the house", "KA-sa", "feminine"}));
}

TEST_F(Mnemosyne, ReadsACardTypeOfAPluginByItsFieldsInTheirOrder) {
    writeMnemosyneCards(path(), {{"7", {{"z", "asked"}, {"a", "answered"}, {"m", "more"}}, {"Plugin"}}});
    const Deck deck = readMnemosyneCards(path(), {});
    ASSERT_EQ(deck.parts.size(), 1u);
    ASSERT_EQ(deck.parts[0].frames.size(), 1u);
    EXPECT_EQ(deck.parts[0].frames[0].question, Lines{"asked"});
    EXPECT_EQ(deck.parts[0].frames[0].answer, Lines{"answered"});
}

TEST_F(Mnemosyne, IsReadThroughTheDispatch) {
    writeMnemosyneCards(path(), facts());
    DeckOptions options;
    options.format = DeckFormat::MnemosyneCards;
    EXPECT_EQ(readDeck(path(), options).parts.size(), 4u);
}

TEST_F(Mnemosyne, RefusesAnEntityBomb) {
    cardsXml(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n"
        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
        "<openSM2sync><log type=\"16\" o_id=\"a\"><f>&lol3;</f><b>x</b></log></openSM2sync>\n");
    EXPECT_THAT(refused(), HasSubstr("it declares a document type, which Mnemosyne's export never does."));
    EXPECT_THAT(refused(), HasSubstr("cards.xml line "));
}

TEST_F(Mnemosyne, RefusesXmlThatIsNotWellFormed) {
    cardsXml("<openSM2sync><log type=\"16\" o_id=\"a\"><f>x</b></log></openSM2sync>");
    EXPECT_THAT(refused(), HasSubstr("cards.xml line 1: "));
    cardsXml("<openSM2sync><log type=\"16\" o_id=\"a\"><f>&undeclared;</f></log></openSM2sync>");
    EXPECT_THAT(refused(), HasSubstr("cards.xml line 1: "));
    cardsXml("<openSM2sync><log type=\"16\" o_id=\"a\"><f>cut");
    EXPECT_THAT(refused(), HasSubstr("cards.xml line 1: "));
}

TEST_F(Mnemosyne, RefusesOtherXml) {
    cardsXml("<html><body>hello</body></html>");
    EXPECT_EQ(refused(), "cards.xml line 1: its root is <html>, not <openSM2sync>, so it is no Mnemosyne export.");
}

TEST_F(Mnemosyne, RefusesACardOfAFactItDoesNotHold) {
    cardsXml(
        "<openSM2sync>\n<log type=\"6\" o_id=\"c\" card_t=\"1\" fact=\"missing\" tags=\"\"></log>\n</openSM2sync>");
    EXPECT_EQ(refused(), "cards.xml line 2: a card names fact missing, which comes before it nowhere in the file.");
}

TEST_F(Mnemosyne, RefusesAZipWithoutCardsXml) {
    writeZip(path(), {{"METADATA", "card_set_name:x\n"}});
    EXPECT_EQ(refused(), "zip archive: it holds no cards.xml, so it is no Mnemosyne export.");
}

TEST_F(Mnemosyne, RefusesATruncatedZip) {
    writeMnemosyneCards(path(), facts());
    const std::string whole = readFile(path());
    writeFile(path(), whole.substr(0, whole.size() - 5));
    EXPECT_THAT(refused(), HasSubstr("zip archive: it is cut short or damaged, or no zip archive ("));
}

TEST_F(Mnemosyne, RefusesAMemberOfTwoGigabytesBeforeReadingIt) {
    writeZip(path(), {{"cards.xml", "<openSM2sync></openSM2sync>"}});
    std::string bytes = readFile(path());
    for (const auto& [signature, offset] :
         {std::pair<std::string, std::size_t>{std::string("PK\x03\x04", 4), 22}, {std::string("PK\x01\x02", 4), 24}}) {
        const std::size_t at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        for (int i = 0; i < 4; ++i) bytes[at + offset + i] = static_cast<char>(i == 3 ? 0x80 : 0);
    }
    writeFile(path(), bytes);
    EXPECT_EQ(refused(), "cards.xml: it is 2.1 GB unpacked, more than the 500 MB the import reads.");
}

}  // namespace
