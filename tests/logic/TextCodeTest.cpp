#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextCode.h"
#include "tests/support/TestName.h"

namespace {

struct ReadCase {
    const char* what;
    std::string bytes;
    TextCode code;
    std::string text;  // UTF-8, as the program holds it
};

const ReadCase kReadCases[] = {
    {"pure ASCII", "Say it in fewer words", TextCode::Cp1252, "Say it in fewer words"},
    {"Windows-1252 accents", "Zo\xEB \xE0 l'\xE9t\xE9", TextCode::Cp1252, "Zo\u00EB \u00E0 l'\u00E9t\u00E9"},
    {"Windows-1252 quotes and dash", "\x93quote\x94 \x96 \x80 5", TextCode::Cp1252,
     "\u201Cquote\u201D \u2013 \u20AC 5"},
    {"UTF-8 accents", "ni\xC3\xB1o \xE2\x80\x93 \xE2\x80\x9Cquote\xE2\x80\x9D", TextCode::Utf8,
     "ni\u00F1o \u2013 \u201Cquote\u201D"},
    {"UTF-8 Cyrillic", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", TextCode::Utf8, "\u0418\u0432\u0430\u043D"},
    {"UTF-8 beyond the basic plane", "smile \xF0\x9F\x98\x80", TextCode::Utf8, "smile \U0001F600"},
    {"invalid UTF-8: a lead without its continuation", "\xC3( and more", TextCode::Cp1252, "\u00C3( and more"},
    {"Windows-1252 whose bytes include 0xC3", "\xC3t\xE9 \xC3", TextCode::Cp1252, "\u00C3t\u00E9 \u00C3"},
    {"a valid pair beside an invalid byte", "\xC3\xA9 \xE9", TextCode::Cp1252, "\u00C3\u00A9 \u00E9"},
    {"an overlong slash", "a\xC0\xAF", TextCode::Cp1252, "a\u00C0\u00AF"},
    {"a surrogate", "\xED\xA0\x80", TextCode::Cp1252, "\u00ED\u00A0\u20AC"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextCode::Cp1252, "\u00F4\u0090\u20AC\u20AC"},
    {"the open codes of the table", "\x81\x8D\x8F\x90\x9D", TextCode::Cp1252, "\u0081\u008D\u008F\u0090\u009D"},
};

class TextRead : public ::testing::TestWithParam<ReadCase> {};

}  // namespace

TEST_P(TextRead, BytesReadAsTheRuleSays) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(textCodeOf(c.bytes), c.code);
    EXPECT_EQ(decodeText(c.bytes, textCodeOf(c.bytes)), c.text);
    EXPECT_EQ(decodeByRule(c.bytes), c.text);
}

TEST_P(TextRead, WhatWasReadWritesBackAsWindows1252WhenItFits) {
    const ReadCase& c = GetParam();
    if (c.code == TextCode::Cp1252) {
        // Stored Windows-1252 text comes back byte for byte.
        EXPECT_EQ(encodeForWriting(c.text), c.bytes);
    } else if (fitsCp1252(c.text)) {
        EXPECT_EQ(decodeText(encodeForWriting(c.text), TextCode::Cp1252), c.text);
        EXPECT_EQ(textCodeOf(encodeForWriting(c.text)), TextCode::Cp1252);
    } else {
        EXPECT_EQ(encodeForWriting(c.text), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, TextRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& c) { return testNameOf(c.param.what); });
TEST(TextWrite, Windows1252WhenEveryCharacterFitsElseUtf8) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Ann", "Ann"},
        {"Zo\u00EB", "Zo\xEB"},
        {"\u20AC and \u2122", "\x80 and \x99"},
        {"\u0418\u0432\u0430\u043D", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
        {"\u674E\u660E", "\xE6\x9D\x8E\xE6\x98\x8E"},
        // One character outside the table keeps the whole text in UTF-8, the fitting ones too.
        {"Zo\u00EB \u674E", "Zo\xC3\xAB \xE6\x9D\x8E"},
        // U+0080 has no code: 0x80 is the euro sign.
        {"\u0080", "\xC2\x80"},
        // Windows-1252 bytes that would read as UTF-8 ("\u00C3\u00A9" is C3 A9, which is "\u00E9").
        {"\u00C3\u00A9", "\xC3\x83\xC2\xA9"},
        {"caf\u00C3\u00A9 \u00EF\u00BB\u00BF", "caf\xC3\x83\xC2\xA9 \xC3\xAF\xC2\xBB\xC2\xBF"},
        // Windows-1252 bytes that are no valid UTF-8 stay Windows-1252.
        {"\u00C3t\u00E9", "\xC3t\xE9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeForWriting(c.text), c.bytes) << c.text;
        // And what was written reads back as the same text.
        EXPECT_EQ(decodeByRule(encodeForWriting(c.text)), c.text) << c.text;
    }
}

TEST(TextWrite, EveryByteReadAsWindows1252WritesBackUnchanged) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string text = decodeText(all, TextCode::Cp1252);
    EXPECT_TRUE(fitsCp1252(text));
    EXPECT_EQ(encodeForWriting(text), all);
}

TEST(TextRule, AFileSeenLineByLineGetsOneVerdict) {
    struct Case {
        std::vector<std::string> lines;
        TextCode code;
    };
    const Case cases[] = {
        {{"20 a minute", "id", "plain"}, TextCode::Cp1252},
        {{"20 a minute", "id", "caf\xC3\xA9"}, TextCode::Utf8},
        // One Windows-1252 line makes the whole file Windows-1252, whichever comes first.
        {{"caf\xC3\xA9", "Zo\xEB"}, TextCode::Cp1252},
        {{"Zo\xEB", "caf\xC3\xA9"}, TextCode::Cp1252},
        // A sequence cut by the end of a line is no sequence.
        {{"caf\xC3", "\xA9"}, TextCode::Cp1252},
        {{}, TextCode::Cp1252},
    };
    for (const Case& c : cases) {
        TextRule rule;
        std::string joined;
        for (const std::string& line : c.lines) {
            rule.see(line);
            joined += line + "|";
        }
        EXPECT_EQ(rule.code(), c.code) << joined;
    }
}

TEST(TextRule, TellsValidityAndWhetherAnyCharacterIsBeyondAscii) {
    TextRule ascii;
    ascii.see("abc");
    EXPECT_TRUE(ascii.validUtf8());
    EXPECT_FALSE(ascii.beyondAscii());
    TextRule latin;
    latin.see("Zo\xEB");
    EXPECT_FALSE(latin.validUtf8());
    EXPECT_TRUE(latin.beyondAscii());
}

TEST(TextRule, AByteOrderMarkIsNoPartOfTheFirstLine) {
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBF"
                                   "20 a minute"),
              "20 a minute");
    EXPECT_EQ(withoutByteOrderMark("20 a minute"), "20 a minute");
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");  // half a mark is text
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBF"), "");
    // The mark itself is a multi-byte sequence: with it, an ASCII file reads as UTF-8, which
    // gives the same characters.
    EXPECT_EQ(textCodeOf("\xEF\xBB\xBF"
                         "abc"),
              TextCode::Utf8);
}

TEST(TextWrite, TheBareWindows1252BytesForAWriterThatTakesTheFilesCodeItself) {
    EXPECT_EQ(encodeCp1252("Zo\u00EB \u20AC"), "Zo\xEB \x80");
    // Unlike encodeForWriting, no look at how the bytes would read back: the writer of a whole
    // file decides that for all its lines.
    EXPECT_EQ(encodeCp1252("\u00C3\u00A9"), "\xC3\xA9");
    EXPECT_EQ(encodeCp1252("\u0418\u0432"), "??");
}

TEST(TextRead, InPlaceGivesWhatDecodeTextGives) {
    for (const ReadCase& c : kReadCases) {
        std::string text = c.bytes;
        decodeInPlace(text, c.code);
        EXPECT_EQ(text, c.text) << c.what;
        // Behind earlier bytes that stay as they are, also bytes beyond ASCII.
        const std::string before = "ab\xE9";
        std::string tail = before + c.bytes;
        decodeTailInPlace(tail, before.size(), c.code);
        EXPECT_EQ(tail, before + c.text) << c.what << " behind earlier bytes";
    }
}

TEST(LineByLineText, EachLineByTheVerdictSoFarAndTheLinesToReadAgainAfterATurn) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> texts;  // as given line by line
        std::size_t readAgain;
    };
    const Case cases[] = {
        {"all ASCII", {"Grammar", "Maths"}, {"Grammar", "Maths"}, 0},
        {"UTF-8 throughout",
         {"G\xC3\xA9ographie",
          "\xC3\x9C"
          "bungen"},
         {"G\u00E9ographie", "\u00DCbungen"},
         0},
        {"Windows-1252 from the first line", {"\xC9tudes", "caf\xC3\xA9"}, {"\u00C9tudes", "caf\u00C3\u00A9"}, 0},
        // The third line is no UTF-8: the two before it, read as UTF-8, are read again.
        {"a turn at the third line",
         {"Maths", "caf\xC3\xA9", "Zo\xEB", "end"},
         {"Maths", "caf\u00E9", "Zo\u00EB", "end"},
         2},
    };
    for (const Case& c : cases) {
        LineByLineText text;
        std::vector<std::string> got;
        for (const std::string& line : c.lines) got.push_back(text.text(line));
        EXPECT_EQ(got, c.texts) << c.what;
        EXPECT_EQ(text.linesToReadAgain(), c.readAgain) << c.what;
        // Read again as Windows-1252, the lines come out as the whole file's verdict reads them.
        TextRule whole;
        for (const std::string& line : c.lines) whole.see(line);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            std::string final = got[i];
            if (i < text.linesToReadAgain()) final = decodeText(final, TextCode::Cp1252);
            EXPECT_EQ(final, decodeText(c.lines[i], whole.code())) << c.what << ", line " << i + 1;
        }
    }
}

TEST(TextWrite, TheFirstCharactersCountCharactersNotBytes) {
    EXPECT_EQ(firstCharacters("Monday", 3), "Mon");
    EXPECT_EQ(firstCharacters("mi\u00E9rcoles", 3), "mi\u00E9");
    EXPECT_EQ(firstCharacters("\u043F\u043E\u043D\u0435\u0434\u0435\u043B\u044C\u043D\u0438\u043A", 3),
              "\u043F\u043E\u043D");
    EXPECT_EQ(firstCharacters("\u661F\u671F\u4E00", 3), "\u661F\u671F\u4E00");
    EXPECT_EQ(firstCharacters("Di", 3), "Di");
    EXPECT_EQ(firstCharacters("", 3), "");
    EXPECT_EQ(firstCharacters("abc", 0), "");
}
