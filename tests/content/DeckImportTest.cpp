// Decks of other programs made content: each reader on small files of its format, the layout's
// splits, joins and renames, every refusal with its message and nothing written, and a failure
// at any disk operation leaving the content folder whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/DeckReaders.h"
#include "import/HtmlText.h"
#include "import/Kvtml.h"
#include "import/SourceBytes.h"
#include "import/TextDecks.h"
#include "platform/ProgramError.h"
#include "tests/content/ContentWorld.h"
#include "tools/content/ContentTool.h"
#include "tools/content/DeckImport.h"

namespace {

using Lines = std::vector<std::string>;
constexpr const char* kKey = "VTR";

std::string kvtml(const std::string& identifiers, const std::string& entries, const std::string& lessons = "",
                  const std::string& title = "Words") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" "
           "\"http://edu.kde.org/kvtml/kvtml2.dtd\">\n<kvtml version=\"2.0\">\n<information><title>" +
           title + "</title></information>\n<identifiers>" + identifiers + "</identifiers>\n<entries>" + entries +
           "</entries>\n" + (lessons.empty() ? "" : "<lessons>" + lessons + "</lessons>\n") + "</kvtml>\n";
}
const std::string kTwoSides =
    "<identifier id=\"0\"><name>English</name></identifier>"
    "<identifier id=\"1\"><name>German</name></identifier>";
std::string entry(int id, const std::string& q, const std::string& a, const std::string& more = "") {
    return "<entry id=\"" + std::to_string(id) + "\">" + more + "<translation id=\"0\"><text>" + q +
           "</text><comment>about " + q + "</comment></translation><translation id=\"1\"><text>" + a +
           "</text><pronunciation>[" + a + "]</pronunciation></translation></entry>\n";
}

// Every frame of a deck as "question | answer lines", part by part.
std::vector<Lines> framesOf(const Deck& deck) {
    std::vector<Lines> out;
    for (const auto& part : deck.parts) {
        Lines frames;
        for (const auto& f : part.frames) {
            std::string text;
            for (const auto& q : f.question) text += (text.empty() ? "" : "/") + q;
            text += " |";
            for (const auto& a : f.answer) text += " " + a;
            frames.push_back(text);
        }
        out.push_back(frames);
    }
    return out;
}

class DeckImport : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        writeFile(dir / name, bytes);
        return dir / name;
    }
    Deck read(const std::string& name, const std::string& bytes, const DeckOptions& options = {}) {
        return readDeck(write(name, bytes), options);
    }
    // The message a refused read gives.
    std::string refusal(const std::string& name, const std::string& bytes, const DeckOptions& options = {}) {
        try {
            read(name, bytes, options);
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
            EXPECT_EQ(e.file(), dir / name);
            return (e.line() > 0 ? std::to_string(e.line()) + ": " : std::string()) + e.description();
        }
        ADD_FAILURE() << "not refused";
        return {};
    }
    int run(const std::vector<std::string>& arguments) {
        output = {};
        return runContentTool(arguments, disk, kKey, output);
    }
    std::string content() const { return dir / "content"; }
    std::string file(const std::string& rel) const { return readFile(dir / ("content/" + rel)); }

    TempFolder dir;
    PosixDisk disk;
    ToolOutput output;
};

TEST_F(DeckImport, KvtmlLessonsNestedBecomePartsAndEntriesInNoLessonAPartOfTheirOwn) {
    const Deck deck =
        read("w.kvtml", kvtml(kTwoSides,
                              entry(0, "one", "eins") + entry(1, "two", "zwei") + entry(2, "three", "drei") +
                                  entry(3, "four", "vier", "<inactive>true</inactive>") + entry(4, "five", "") +
                                  entry(5, " six\n  and more ", "sechs") + entry(6, "rock &amp; roll", "caf&#233;"),
                              "<container><name>Numbers</name><entry id=\"1\"/><container><name>Small"
                              "</name><entry id=\"0\"/></container></container>"));
    EXPECT_EQ(deck.title, "Words");
    ASSERT_EQ(deck.parts.size(), 3u);
    EXPECT_EQ(deck.parts[0].path, (Lines{"Numbers"}));
    EXPECT_EQ(deck.parts[1].path, (Lines{"Numbers", "Small"}));
    EXPECT_EQ(deck.parts[2].path, Lines{});
    EXPECT_EQ(
        framesOf(deck),
        (std::vector<Lines>{
            {"two | zwei"}, {"one | eins"}, {"three | drei", "six/and more | sechs", "rock & roll | caf\xC3\xA9"}}));
    EXPECT_EQ(deck.parts[2].frames[0].where, "entry 2");
    EXPECT_EQ(deck.warnings,
              (Lines{"1 inactive entry skipped.", "1 entry without both a question and an answer skipped."}));
}

TEST_F(DeckImport, KvtmlQuestionSideSwapsAndExtrasAddCommentsAndPronunciations) {
    const std::string bytes = kvtml(kTwoSides, entry(0, "one", "eins"));
    DeckOptions swapped;
    swapped.questionSide = 1;
    EXPECT_EQ(framesOf(read("w.kvtml", bytes, swapped)), (std::vector<Lines>{{"eins | one"}}));
    DeckOptions extras;
    extras.extras = true;
    EXPECT_EQ(framesOf(read("w.kvtml", bytes, extras)), (std::vector<Lines>{{"one | eins [eins] about one"}}));
    DeckOptions third;
    third.questionSide = 2;
    EXPECT_EQ(refusal("w.kvtml", bytes, third), "--question-side 2: the file has 2 identifiers (0 English, 1 German).");
}

TEST_F(DeckImport, KvtmlOfOneIdentifierAsksTheCommentForTheText) {
    const Deck deck = read("w.kvtml", kvtml("<identifier id=\"0\"><locale>de</locale></identifier>",
                                            "<entry id=\"0\"><translation id=\"0\"><text>Hund</text><comment>bellt"
                                            "</comment></translation></entry><entry id=\"1\"><translation id=\"0\">"
                                            "<text>Katze</text></translation></entry>"));
    EXPECT_EQ(framesOf(deck), (std::vector<Lines>{{"bellt | Hund"}}));
    EXPECT_EQ(deck.warnings, (Lines{"1 entry without both a comment (the question) and a text (the answer) skipped."}));
}

TEST_F(DeckImport, KvtmlVersion1WordLists) {
    const Deck deck = read("old.kvtml",
                           "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\">\n"
                           "<kvtml encoding=\"UTF-8\">\n<e><o>Haus</o><t>house</t></e>\n"
                           "<e><o>leer</o><t></t></e>\n</kvtml>\n");
    EXPECT_EQ(framesOf(deck), (std::vector<Lines>{{"Haus | house"}}));
}

TEST_F(DeckImport, KvtmlRefusalsSayTheLineAndColumn) {
    struct Case {
        std::string bytes;
        std::string says;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries><entry></entries>\n</kvtml>\n",
         "3: column 27: the file is not well formed XML: Opening and ending tag mismatch."},
        {"<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries>\n",
         "4: column 1: the file is not well formed XML: Premature end of document."},
        // Read as Windows-1252 for its bytes that are not UTF-8, and still not well formed.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n<x>bj\xF6rn</y></kvtml>\n",
         "3: column 13: the file is not well formed XML: Opening and ending tag mismatch."},
        {"<?xml version=\"1.0\"?>\n<html/>\n",
         "2: column 8: the first element is <html>, not <kvtml>: this is no KVTML file."},
        {"<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><entries/></kvtml>\n",
         "The file names no identifier (language), so it has no side to ask."},
        // An entity bomb: a billion laughs in nine lines.
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY a \"lol\">\n<!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n]>\n"
         "<kvtml version=\"2.0\"><information><title>&d;&d;&d;</title></information></kvtml>\n",
         "7: column 3: the file declares entities in its DTD; KVTML has none, and the import does not expand them."},
        // Parameter entities, which the XML reader does not take at all.
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY % a \"lollollollol\">\n<!ENTITY % b \"%a;%a;%a;%a;\">\n"
         "%b;\n]>\n<kvtml version=\"2.0\"/>\n",
         "4: column 16: the file is not well formed XML: Unexpected '%'."},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n"
         "<kvtml version=\"2.0\"><information><title>&x;</title></information></kvtml>\n",
         "4: column 3: the file declares entities in its DTD; KVTML has none, and the import does not expand them."},
        {"<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><information><title>&x;</title></information></kvtml>\n",
         "2: column 45: the file is not well formed XML: Entity 'x' not declared."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(refusal("bad.kvtml", c.bytes), c.says);
    }
}

// KVTML that declares UTF-8 (or no code) but was written in a one-byte code, as Debian's Swedish
// animals are: read by the programs' text rule, as Windows-1252, and said so. A file that
// declares the code it has is read in it, and a UTF-8 file as UTF-8, without the warning.
TEST_F(DeckImport, KvtmlDeclaringUtf8WithOtherBytesIsReadAsWindows1252AndSaysSo) {
    const std::string body = "<kvtml version=\"2.0\">\n<identifiers>" + kTwoSides + "</identifiers>\n<entries>" +
                             "<entry id=\"0\"><translation id=\"0\"><text>bear</text></translation>"
                             "<translation id=\"1\"><text>bj\xF6rn \x80\x81</text></translation></entry>\n"
                             "</entries>\n</kvtml>\n";
    const std::string warning =
        "The file declares UTF-8, but its bytes are not UTF-8 (the first at line 5, column 103); it is read as "
        "Windows-1252, as the programs read such text.";
    struct Case {
        const char* what;
        std::string bytes;
        bool warned;
    } cases[] = {
        {"declares UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- -->\n" + body, true},
        {"declares no code", "<?xml version=\"1.0\"?>\n<!-- -->\n" + body, true},
        {"a UTF-8 mark, then no declaration", "\xEF\xBB\xBF<!-- -->\n<!-- -->\n" + body, true},
        {"declares Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!-- -->\n" + body, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Deck deck = read("sv.kvtml", c.bytes);
        ASSERT_EQ(deck.parts.size(), 1u);
        ASSERT_EQ(deck.parts[0].frames.size(), 1u);
        const std::string answer = deck.parts[0].frames[0].answer.at(0);
        if (c.warned) {
            // 0x81 has no character in Windows-1252: the rule keeps it as the control of that value.
            EXPECT_EQ(answer, "bj\xC3\xB6rn \xE2\x82\xAC\xC2\x81");
            ASSERT_FALSE(deck.warnings.empty());
            EXPECT_EQ(deck.warnings.front(), warning);
        } else {
            EXPECT_EQ(answer.substr(0, 7), "bj\xC3\xB6rn ");
            for (const auto& w : deck.warnings) EXPECT_EQ(w.find("declares UTF-8"), std::string::npos) << w;
        }
    }
    const Deck utf8 = read("utf8.kvtml", kvtml(kTwoSides, entry(0, "bear", "bj\xC3\xB6rn")));
    EXPECT_EQ(utf8.parts.at(0).frames.at(0).answer.at(0), "bj\xC3\xB6rn");
    for (const auto& w : utf8.warnings) EXPECT_EQ(w.find("declares UTF-8"), std::string::npos) << w;
    // Through the command, the warning names the file.
    const std::string path = write("animals.kvtml", cases[0].bytes);
    EXPECT_EQ(run({"import", path, "--content", content()}), 0) << output.err;
    EXPECT_NE(output.err.find(path + ": warning: " + warning), std::string::npos) << output.err;
}

TEST_F(DeckImport, LessonsNestedTooDeepAreRefusedNotRecursedInto) {
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<container><name>L</name>";
    for (int i = 0; i < 100; ++i) deep += "</container>";
    EXPECT_NE(
        refusal("deep.kvtml", kvtml(kTwoSides, entry(0, "a", "b"), deep)).find("lessons nested more than 64 deep."),
        std::string::npos);
}

TEST_F(DeckImport, AnkiTextWithItsHeaderDecksHtmlAndQuotedFields) {
    const Deck deck = read("notes.txt",
                           "#separator:Semicolon\n#html:true\n#notetype column:1\n#deck column:2\n"
                           "Basic;Spanish::Verbs;<b>hablar</b>;to speak<br>to talk\n"
                           "Basic;Spanish;\"uno; dos\";\"one;\ntwo &amp; more\"\n"
                           "Basic;Spanish::Verbs;comer;\n");
    EXPECT_EQ(deck.title, "notes");
    ASSERT_EQ(deck.parts.size(), 2u);
    EXPECT_EQ(deck.parts[0].path, (Lines{"Spanish", "Verbs"}));
    EXPECT_EQ(deck.parts[1].path, (Lines{"Spanish"}));
    EXPECT_EQ(framesOf(deck), (std::vector<Lines>{{"hablar | to speak to talk"}, {"uno; dos | one; two & more"}}));
    EXPECT_EQ(deck.parts[1].frames[0].where, "line 6");
    EXPECT_EQ(deck.warnings, (Lines{"1 note without both a question and an answer skipped."}));
}

TEST_F(DeckImport, AnkiTextFieldsByName) {
    const std::string bytes = "#separator:tab\n#columns:Front\tBack\tExtra\nhola\thello\tgreeting\n";
    DeckOptions options;
    options.fields = {"Extra", "Front"};
    EXPECT_EQ(framesOf(read("n.txt", bytes, options)), (std::vector<Lines>{{"greeting | hola"}}));
    options.fields = {"Front", "Reverse"};
    EXPECT_EQ(refusal("n.txt", bytes, options),
              "--fields: the file has no column \"Reverse\" (it has Front, Back, Extra).");
    EXPECT_EQ(refusal("m.txt", "#separator:tab\nhola\thello\n", options),
              "--fields chooses fields by name, and the file has no #columns: line to name them.");
    EXPECT_EQ(refusal("q.txt", "#separator:tab\n\"hola\thello\n", {}),
              "2: the quoted field that begins here has no closing quote.");
}

TEST_F(DeckImport, MnemosyneTextOfTwoAndThreeFields) {
    DeckOptions options;
    options.format = DeckFormat::MnemosyneText;
    EXPECT_EQ(framesOf(read("m.txt", "Paris?\tFrance<br>capital\n\nchat\t[sha]\tcat\n", options)),
              (std::vector<Lines>{{"Paris? | France capital", "chat | cat"}}));
    options.extras = true;
    EXPECT_EQ(framesOf(read("m.txt", "chat\t[sha]\tcat\n", options)), (std::vector<Lines>{{"chat | cat [sha]"}}));
    EXPECT_EQ(refusal("m.txt", "one\ttwo\nno tab here\n", options),
              "2: the line has no tab; each line holds a question, a tab and the answer.");
}

TEST_F(DeckImport, CopiedTablesByTheSeparatorNamed) {
    DeckOptions options;
    options.format = DeckFormat::Table;
    EXPECT_EQ(framesOf(read("c.txt", "der Hund\tthe dog\nlaufen\tto run\nto walk\n", options)),
              (std::vector<Lines>{{"der Hund | the dog", "laufen | to run to walk"}}));
    options.separator = " - ";
    EXPECT_EQ(framesOf(read("c.txt", "a - b - c\n", options)), (std::vector<Lines>{{"a | b - c"}}));
    options.separator = "comma";
    EXPECT_EQ(framesOf(read("c.txt", "x,y\n", options)), (std::vector<Lines>{{"x | y"}}));
    EXPECT_EQ(refusal("c.txt", "no separator\n", options),
              "1: the line has no separator \",\" between the question and the answer.");
}

TEST_F(DeckImport, TextOfWindows1252AndAByteOrderMarkReadAsText) {
    DeckOptions options;
    options.format = DeckFormat::Table;
    EXPECT_EQ(framesOf(read("c.txt", "caf\xE9\tcoffee\r\n", options)), (std::vector<Lines>{{"caf\xC3\xA9 | coffee"}}));
    EXPECT_EQ(framesOf(read("c.txt", "\xEF\xBB\xBF\xCE\xBB\tlambda\n", options)),
              (std::vector<Lines>{{"\xCE\xBB | lambda"}}));
}

TEST_F(DeckImport, HtmlBecomesPlainLines) {
    EXPECT_EQ(plainTextOfHtml("a<br>b<div>c</div>d &lt;e&gt; &#233;&#x263A; <style>p{}</style>x < y"),
              "a\nb\nc\nd <e> \xC3\xA9\xE2\x98\xBA x < y");
}

TEST_F(DeckImport, TheFormatByNameAndFirstBytes) {
    EXPECT_EQ(deckFormatOf(write("a.KVTML", "")), DeckFormat::Kvtml);
    EXPECT_EQ(deckFormatOf(write("a.xml", "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">")), DeckFormat::Kvtml);
    EXPECT_EQ(deckFormatOf(write("a.txt", "#separator:tab\n")), DeckFormat::AnkiText);
    EXPECT_EQ(deckFormatOf(write("a.apkg", "")), DeckFormat::AnkiPackage);
    EXPECT_EQ(deckFormatOf(write("a.cards", "")), DeckFormat::MnemosyneCards);
    EXPECT_EQ(deckFormatOf(write("b.txt", "q\ta\n")), std::nullopt);
    for (const char* name : {"kvtml", "anki", "anki-text", "mnemosyne", "mnemosyne-text", "table"})
        EXPECT_EQ(deckFormatName(*deckFormatNamed(name)), std::string(name));
}

TEST_F(DeckImport, AFileBeyondTheLimitIsRefusedUnread) {
    const std::string path = write("big.kvtml", std::string(std::size_t{3} * 1024 * 1024, 'x'));
    try {
        readSourceBytes(path, std::size_t{2} * 1024 * 1024);
        ADD_FAILURE() << "not refused";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.description(), "The file is 3 MB long; the import reads files of up to 2 MB.");
    }
    EXPECT_EQ(readSourceBytes(write("small", "abc")), "abc");
}

Deck deckOf(const std::vector<DeckPart>& parts, const std::string& title = "Verbs") {
    Deck deck;
    deck.source = "verbs.apkg";
    deck.title = title;
    deck.parts = parts;
    return deck;
}
DeckPart partOfSize(const Lines& path, int frames, int answerLines = 1) {
    DeckPart part{path, {}};
    for (int i = 0; i < frames; ++i) {
        DeckFrame f{{"q" + std::to_string(i)}, {}, "note " + std::to_string(i + 1)};
        for (int k = 0; k < answerLines; ++k) f.answer.push_back("a" + std::to_string(k + 1));
        part.frames.push_back(f);
    }
    return part;
}

TEST_F(DeckImport, ALargeDeckIsSplitIntoNumberedUnitsAndModules) {
    const DeckLayout big = layOutDeck(deckOf({partOfSize({"Regular"}, 3100)}), std::nullopt);
    ASSERT_EQ(big.modules.size(), 1u);
    EXPECT_EQ(big.modules[0].name, "Verbs");
    ASSERT_EQ(big.modules[0].units.size(), 3u);
    EXPECT_EQ(big.modules[0].units[0].name, "Regular 1");
    EXPECT_EQ(big.modules[0].units[2].name, "Regular 3");
    std::size_t all = 0;
    for (const auto& u : big.modules[0].units) {
        EXPECT_LE(u.frames.size(), 1500u);
        all += u.frames.size();
    }
    EXPECT_EQ(all, 3100u);
    EXPECT_EQ(big.notes, (Lines{"the deck \"Regular\" has 3100 frames; a unit holds at most 1500, so it is split into "
                                "the units \"Regular 1\" to \"Regular 3\"."}));

    std::vector<DeckPart> parts;
    for (int i = 0; i < 30; ++i) parts.push_back(partOfSize({"D" + std::to_string(i)}, 1));
    const DeckLayout many = layOutDeck(deckOf(parts), std::nullopt);
    ASSERT_EQ(many.modules.size(), 2u);
    EXPECT_EQ(many.modules[0].name, "Verbs 1");
    EXPECT_EQ(many.modules[1].name, "Verbs 2");
    EXPECT_EQ(many.modules[0].units.size() + many.modules[1].units.size(), 30u);
    EXPECT_LE(many.modules[0].units.size(), 24u);
}

TEST_F(DeckImport, LongAnswersAreJoinedAndNamesMadeSafeAndEachChangeSaid) {
    const DeckLayout l = layOutDeck(deckOf({partOfSize({"A/B"}, 1, 16), partOfSize({"A-B"}, 1),
                                            partOfSize({"units"}, 1), partOfSize({"Top", "Sub"}, 1)},
                                           "../Up"),
                                    std::nullopt);
    ASSERT_EQ(l.modules.size(), 1u);
    EXPECT_EQ(l.modules[0].name, "..-Up");
    const auto& units = l.modules[0].units;
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(units[0].name, "A-B");
    EXPECT_EQ(units[1].name, "A-B (2)");
    EXPECT_EQ(units[2].name, "units (deck)");
    EXPECT_EQ(units[3].name, "Top - Sub");
    ASSERT_EQ(units[0].frames[0].answer.size(), 14u);
    EXPECT_EQ(units[0].frames[0].answer[13], "a14 / a15 / a16");
    ASSERT_EQ(l.notes.size(), 5u);
    EXPECT_EQ(l.notes[0],
              "the module \"../Up\" becomes the module \"..-Up\". The module name \"../Up\" cannot be "
              "used: it would lead outside its folder.");
    EXPECT_EQ(l.notes[1],
              "the deck \"A/B\" becomes the unit \"A-B\". The unit name \"A/B\" cannot be used: it "
              "would lead outside its folder.");
    EXPECT_EQ(l.notes[2],
              "the deck \"A-B\" becomes the unit \"A-B (2)\": another deck has the name already, or one "
              "that differs from it only in letter case or blanks.");
    EXPECT_EQ(l.notes[3],
              "the deck \"units\" becomes the unit \"units (deck)\". The unit name \"units\" cannot be "
              "used: its unit file would be the module's unit list itself.");
    EXPECT_EQ(l.notes[4],
              "1 frame has more than 14 answer lines; a frame shows 14, so the 14th and those after it "
              "are joined into one line with \" / \" (note 1).");
}

TEST_F(DeckImport, TheCommandWritesEveryUnitAndTheListsAndTheCheckPasses) {
    write("w.kvtml", kvtml(kTwoSides,
                           entry(0, "one", "eins") + entry(1, "two", "zwei") +
                               entry(2, "three", "drei", "<inactive>true</inactive>"),
                           "<container><name>A/B</name><entry id=\"0\"/></container>"));
    ASSERT_EQ(run({"import", dir / "w.kvtml", "--content", content(), "--aim", "20"}), 0) << output.err;
    EXPECT_EQ(output.out, "Wrote " + content() +
                              "/Words/A-B.txt: 1 frame.\n"
                              "Added the unit A-B to the unit list of Words.\n"
                              "Wrote " +
                              content() +
                              "/Words/w.txt: 1 frame.\n"
                              "Added the unit w to the unit list of Words.\n"
                              "Added the module Words to modules.txt.\n");
    EXPECT_EQ(output.err,
              dir / "w.kvtml" + ": warning: 1 inactive entry skipped.\n" + dir / "w.kvtml" +
                  ": note: the deck \"A/B\" becomes the unit \"A-B\". The unit name \"A/B\" cannot be used: it "
                  "would lead outside its folder.\n");
    EXPECT_EQ(file("Words/A-B.txt"), crlf({"20", "id", "one", "ans", "eins", "id"}));
    EXPECT_EQ(file("Words/units.txt"), "A-B\r\nw\r\n");
    EXPECT_EQ(file("modules.txt"), "Words\r\n");
    EXPECT_EQ(run({"check", content()}), 0) << output.out;

    // Again: the units exist, and nothing changes.
    const Snapshot before = snapshot(content());
    EXPECT_EQ(run({"import", dir / "w.kvtml", "--content", content()}), 1);
    EXPECT_EQ(output.err, "vantaro-content: error: The unit \"A-B\" of the module \"Words\" exists already (" +
                              content() + "/Words/units.txt names it); give --replace to write over it.\n");
    EXPECT_EQ(snapshot(content()), before);
    EXPECT_EQ(run({"import", dir / "w.kvtml", "--content", content(), "--module", "Deutsch"}), 0) << output.err;
    EXPECT_EQ(file("modules.txt"), "Words\r\nDeutsch\r\n");
}

TEST_F(DeckImport, ADeckSplitIntoUnitsIsContentTheCheckPasses) {
    std::string rows;
    for (int i = 1; i <= 1600; ++i) rows += std::to_string(i) + " x 2;" + std::to_string(2 * i) + "\n";
    write("Twice.tsv", rows);
    ASSERT_EQ(run({"import", dir / "Twice.tsv", "--separator", ";", "--content", content()}), 0) << output.err;
    EXPECT_EQ(output.out, "Wrote " + content() +
                              "/Twice/Twice 1.txt: 800 frames.\n"
                              "Added the unit Twice 1 to the unit list of Twice.\n"
                              "Wrote " +
                              content() +
                              "/Twice/Twice 2.txt: 800 frames.\n"
                              "Added the unit Twice 2 to the unit list of Twice.\n"
                              "Added the module Twice to modules.txt.\n");
    EXPECT_EQ(output.err, dir / "Twice.tsv" +
                              ": note: the deck \"Twice\" has 1600 frames; a unit holds at most "
                              "1500, so it is split into the units \"Twice 1\" to \"Twice 2\".\n");
    EXPECT_EQ(run({"check", content()}), 0) << output.out;
    EXPECT_EQ(output.out, "1 module, 2 units, 1600 frames, 0 errors, 0 warnings\n");
}

TEST_F(DeckImport, IntoEncipheredContentTheUnitsAndListsAreEnciphered) {
    makeFolder(content());
    writeFile(content() + "/modules.txt", "ENCRYPT\r\n");
    write("c.txt", "q\ta\n");
    ASSERT_EQ(run({"import", dir / "c.txt", "--format", "table", "--content", content()}), 0) << output.err;
    EXPECT_EQ(output.out, "Wrote " + content() +
                              "/c/c.enc: 1 frame, enciphered.\n"
                              "Added the unit c to the unit list of c.\n"
                              "Added the module c to modules.txt.\n");
    EXPECT_TRUE(pathExists(content() + "/c/units.enc"));
    EXPECT_EQ(run({"check", content()}), 0) << output.out;
}

TEST_F(DeckImport, RefusalsOfTheCommandWriteNothing) {
    makeFolder(content());
    writeFile(content() + "/modules.txt", "Maths\r\n");
    const Snapshot before = snapshot(content());
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"import", write("x.kvtml", "<kvtml version=\"2.0\">"), "--content", content()},
         dir / "x.kvtml" + ":1: error: column 22: the file is not well formed XML: Premature end of document.\n"},
        {{"import", write("e.kvtml", kvtml(kTwoSides, entry(0, "one", ""))), "--content", content()},
         dir / "e.kvtml" + ": error: The file holds no frame to import (no entry with both a question and an answer). "
                           "1 entry without both a question and an answer skipped.\n"},
        {{"import", write("m.kvtml", kvtml(kTwoSides, entry(7, "id", "x"))), "--content", content()},
         dir / "m.kvtml" + ": error: entry 7: the question line \"id\" would end the question in the unit file; a "
                           "question line cannot be id, norand, noskip or ans.\n"},
        {{"import", write("p.apkg", "PK"), "--content", content()},
         dir / "p.apkg" + ": error: zip archive: it is cut short or damaged, or no zip archive (Not a zip archive).\n"},
        {{"import", write("q.kvtml", kvtml(kTwoSides, entry(0, "a", "b"))), "--content", content(), "--module",
          "maths"},
         "vantaro-content: error: " + content() +
             "/modules.txt names the module \"Maths\", which differs from "
             "\"maths\" only in letter case or blanks; give --module with the "
             "same name, or one that differs more.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(run(c.arguments), 1);
        EXPECT_EQ(output.err, c.says);
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(snapshot(content()), before);
    }
    EXPECT_EQ(run({"import", dir / "q.kvtml", "--unit", "U"}), 2);
    EXPECT_EQ(output.err,
              "vantaro-content: --unit is for tables (tsv, csv); a deck's units are named after its "
              "lessons or decks.\n" +
                  contentToolUsage());
    EXPECT_EQ(run({"import", dir / "a.tsv", "--module", "M", "--unit", "U", "--extras"}), 2);
    EXPECT_EQ(output.err, "vantaro-content: --extras is for the decks of other programs, not for tables (tsv, csv).\n" +
                              contentToolUsage());
}

// Any one disk operation failing: the content folder is as it was, or the import is whole.
TEST_F(DeckImport, AFailureAnywhereLeavesTheFolderAsItWas) {
    makeFolder(content());
    writeFile(content() + "/modules.txt", "Maths\r\n");
    makeFolder(content() + "/Maths");
    writeFile(content() + "/Maths/units.txt", "Sums\r\n");
    writeFile(content() + "/Maths/Sums.txt", crlf({"0", "id", "q", "ans", "id"}));
    DeckImportRequest r;
    r.file = write("w.kvtml", kvtml(kTwoSides, entry(0, "one", "eins") + entry(1, "two", "zwei"),
                                    "<container><name>A</name><entry id=\"0\"/></container>"));
    r.module = "Maths";
    const Snapshot before = snapshot(dir.path());
    int calls = 0;
    {
        PosixDisk real;
        FaultyDisk counting(real);
        TempFolder scratch;
        copyFolder(dir / "content", scratch / "content");
        DeckImportRequest s = r;
        s.content = scratch / "content";
        importDeck(counting, kKey, s);
        calls = counting.callCount();
    }
    ASSERT_GT(calls, 10);
    r.content = content();
    for (int at = 1; at <= calls; ++at)
        for (int number : {71, 61}) {
            SCOPED_TRACE("operation " + std::to_string(at) + ", error " + std::to_string(number));
            bool failed = false;
            {
                PosixDisk real;
                FaultyDisk faulty(real);
                faulty.fail({std::nullopt, "", at, number, 1, 0});
                try {
                    importDeck(faulty, kKey, r);
                } catch (const ProgramError& e) {
                    failed = true;
                    EXPECT_EQ(e.number(), number);
                }
            }
            if (failed) {
                EXPECT_EQ(snapshot(dir.path()), before);
            } else {
                EXPECT_EQ(file("Maths/units.txt"), "Sums\r\nA\r\nw\r\n");
                std::filesystem::remove(content() + "/Maths/A.txt");
                std::filesystem::remove(content() + "/Maths/w.txt");
                writeFile(content() + "/Maths/units.txt", "Sums\r\n");
            }
        }
}

}  // namespace
