// Anki's own marks in fields: clozes become a question with the gaps and the hidden texts as
// the answer; sound references go, and are told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/AnkiFields.h"

namespace {

struct ClozeCase {
    const char* field;
    const char* question;
    std::vector<std::string> answers;
};

class Clozes : public ::testing::TestWithParam<ClozeCase> {};

TEST_P(Clozes, HideEveryGapAtOnce) {
    ASSERT_TRUE(holdsCloze(GetParam().field));
    const ClozeField cloze = clozeOf(GetParam().field);
    EXPECT_EQ(cloze.question, GetParam().question);
    EXPECT_EQ(cloze.answers, GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(
    Anki, Clozes,
    ::testing::Values(
        ClozeCase{"The capital of France is {{c1::Paris}}.", "The capital of France is [...].", {"Paris"}},
        ClozeCase{"{{c1::Paris::city}} lies on the {{c2::Seine}}", "[city] lies on the [...]", {"Paris", "Seine"}},
        ClozeCase{"{{c12::a}}{{c1::b}}", "[...][...]", {"a", "b"}},
        ClozeCase{"{{c1::<b>bold</b>}}", "[...]", {"<b>bold</b>"}},
        ClozeCase{"{{c1::outer {{c2::inner}} end}}", "[...]", {"outer inner end"}},
        ClozeCase{"{{c1::a {{c2::b::hint two}} c::outer hint}}", "[outer hint]", {"a b c"}},
        ClozeCase{"{{c1::x}} and {{c1::unclosed", "[...] and {{c1::unclosed", {"x"}},
        ClozeCase{"{{c1::}}", "[...]", {""}}));

TEST(Clozes, AreNoneWithoutTheirMarks) {
    for (const char* field : {"plain", "{{c::x}}", "{{cX::y}}", "{{c1:single}}", "{{c1::never closed", "{{Front}}"})
        EXPECT_FALSE(holdsCloze(field)) << field;
}

TEST(Clozes, OfALongUnclosedRunCostTheFieldsLengthNotItsSquare) {
    std::string field;
    for (int i = 0; i < 200000; ++i) field += "{{c1::";
    EXPECT_FALSE(holdsCloze(field));
    EXPECT_EQ(clozeOf(field).question, field);
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "{{c1::a";
    for (int i = 0; i < 100000; ++i) nested += "}}";
    const ClozeField cloze = clozeOf(nested);
    EXPECT_EQ(cloze.question, "[...]");
    EXPECT_EQ(cloze.answers, std::vector<std::string>{std::string(100000, 'a')});
}

TEST(Sounds, AreDroppedAndTold) {
    bool had = true;
    EXPECT_EQ(withoutSounds("no sound", had), "no sound");
    EXPECT_FALSE(had);
    EXPECT_EQ(withoutSounds("der Hund[sound:hund.mp3] [sound:b.ogg]!", had), "der Hund !");
    EXPECT_TRUE(had);
    EXPECT_EQ(withoutSounds("[sound:never closed", had), "[sound:never closed");
    EXPECT_FALSE(had);
}

}  // namespace
