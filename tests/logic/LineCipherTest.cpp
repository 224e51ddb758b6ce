/*
 * Holds the line cipher to small results that can be worked out by hand: which key character meets
 * which text position, wrapping at 256, empty input, key case and the length limit.
 */
#include <gtest/gtest.h>

#include "files/LineCipher.h"
#include "platform/ProgramError.h"

namespace {
std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}
// Without the cast, codes above 127 would come out negative where char is signed.
int code(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
}  // namespace

TEST(LineCipher, KeyPositionFollowsTextPositionPlusOne) {
    // Zero bytes show the key code used at each position directly.
    std::string zeros(6, '\0');
    // Position 0 uses key index (0 + 1) % 3 = 1, so the result starts with B, and position 2 wraps
    // to A.
    EXPECT_EQ(encryptline(zeros, "ABC"), "BCABCA");
    EXPECT_EQ(encryptline(std::string(3, '\0'), "AB"), "BAB");
    EXPECT_EQ(encryptline(std::string(3, '\0'), "Q"), "QQQ");
}

TEST(LineCipher, SumsAndDifferencesWrapAround256) {
    // 200 + 90 = 290 wraps to 34; below, 10 - 90 = -80 wraps to 176.
    EXPECT_EQ(code(encryptline(bytes({200}), "ZZ"), 0), (200 + 'Z') - 256);
    EXPECT_EQ(code(decryptline(bytes({10}), "ZZ"), 0), 10 - 'Z' + 256);
}

TEST(LineCipher, EveryByteAtEveryKeyPositionComesBack) {
    const std::string key = "VTR";
    for (std::size_t offset = 0; offset < key.size(); ++offset) {
        // The prefix shifts the text, so over the three offsets each byte value meets each key
        // character.
        std::string text(offset, 'x');
        for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
        std::string enciphered = encryptline(text, key);
        ASSERT_EQ(enciphered.size(), text.size());
        EXPECT_EQ(decryptline(enciphered, key), text) << "offset " << offset;
    }
}

TEST(LineCipher, EmptyKeyAndEmptyTextPassThrough) {
    EXPECT_EQ(encryptline("Hello", ""), "Hello");
    EXPECT_EQ(decryptline("Hello", ""), "Hello");
    EXPECT_EQ(encryptline("", "VTR"), "");
}

TEST(LineCipher, LowerCaseKeyIsTheSameKey) {
    EXPECT_EQ(encryptline("Some text 123", "vtr"), encryptline("Some text 123", "VTR"));
    EXPECT_EQ(decryptline("abc", "vTr"), decryptline("abc", "VTR"));
}

TEST(LineCipher, PrintableTextGivesCodes97To216) {
    std::string text;
    for (int c = 32; c <= 126; ++c) text.push_back(static_cast<char>(c));
    for (const char* key : {"AAA", "ZZZ", "VTR"}) {
        std::string out = encryptline(text, key);
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The lowest sum is 32 + 65 = 97 and the highest 126 + 90 = 216, so nothing wraps.
            EXPECT_GE(code(out, i), 97);
            EXPECT_LE(code(out, i), 216);
        }
    }
}

TEST(LineCipher, LengthLimitIs32766) {
    std::string longest(32766, 'a');
    EXPECT_EQ(encryptline(longest, "VTR").size(), longest.size());
    std::string tooLong(32767, 'a');
    for (auto* f : {&encryptline, &decryptline}) {
        try {
            f(tooLong, "VTR");
            FAIL() << "no overflow";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), "Overflow");
        }
    }
}
