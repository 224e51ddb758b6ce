#include <gtest/gtest.h>

#include <string>

#include "files/LineCipher.h"
#include "platform/ProgramError.h"

namespace {

// The cipher byte by byte, straight from its rule, to hold the block-wise one against.
std::string byRule(const std::string& text, std::string key, int direction) {
    for (auto& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (key.empty()) return text;
    std::string out = text;
    for (std::size_t j = 0; j < out.size(); ++j) {
        int k = static_cast<unsigned char>(key[(j + 1) % key.size()]);
        out[j] = static_cast<char>((static_cast<unsigned char>(out[j]) + direction * k + 256) % 256);
    }
    return out;
}

std::string allCodes(std::size_t length) {
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>((i * 37 + 11) % 256);
    return text;
}

}  // namespace

// Lengths around the vector width and the key block, for keys of every length up to five.
TEST(LineCipherBlocks, LongTextsMatchTheRuleAtEveryLength) {
    for (const char* key : {"Q", "AB", "VTR", "vtr", "WXYZ", "KEYZZ"}) {
        for (std::size_t length : {15u, 16u, 17u, 47u, 48u, 49u, 511u, 512u, 513u, 527u, 528u, 529u, 1000u, 4099u}) {
            std::string text = allCodes(length);
            EXPECT_EQ(encryptline(text, key), byRule(text, key, 1)) << key << " " << length;
            EXPECT_EQ(decryptline(text, key), byRule(text, key, -1)) << key << " " << length;
        }
    }
}

TEST(LineCipherBlocks, InPlaceDecipheringIsDecryptline) {
    for (std::size_t length : {0u, 5u, 70u, 32766u}) {
        std::string text = allCodes(length);
        std::string inPlace = text;
        decryptInPlace(inPlace, "VTR");
        EXPECT_EQ(inPlace, decryptline(text, "VTR")) << length;
    }
    std::string plain = "unchanged";
    decryptInPlace(plain, "");
    EXPECT_EQ(plain, "unchanged");
}

TEST(LineCipherBlocks, InPlaceRefusesTheOverlongTextAndLeavesIt) {
    std::string tooLong = allCodes(32767);
    const std::string before = tooLong;
    try {
        decryptInPlace(tooLong, "VTR");
        FAIL() << "no overflow";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(tooLong, before);
}

TEST(LineCipherBlocks, ChangingTheKeyBetweenCallsUsesTheNewKey) {
    std::string text = allCodes(600);
    EXPECT_EQ(encryptline(text, "ABC"), byRule(text, "ABC", 1));
    EXPECT_EQ(encryptline(text, "AB"), byRule(text, "AB", 1));
    EXPECT_EQ(encryptline(text, "ABC"), byRule(text, "ABC", 1));
}

TEST(LineCipherBlocks, AKeyStreamDeciphersAsItsKey) {
    for (const char* key : {"", "Q", "vtr", "WXYZ"}) {
        const KeyStream stream(key);
        for (std::size_t length : {0u, 1u, 70u, 600u, 32766u}) {
            std::string text = allCodes(length);
            std::string inPlace = text;
            decryptInPlace(inPlace, stream);
            EXPECT_EQ(inPlace, byRule(text, key, -1)) << key << " " << length;
        }
        std::string tooLong = allCodes(32767);
        EXPECT_THROW(decryptInPlace(tooLong, stream), ProgramError) << key;
    }
}
