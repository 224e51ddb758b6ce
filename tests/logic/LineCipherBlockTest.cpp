#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Every length through two key blocks and into a third (so every tail after whole vectors, in
// the first block and after it), for keys of every length up to five.
TEST(LineCipherBlocks, LongTextsMatchTheRuleAtEveryLength) {
    for (const char* key : {"Q", "AB", "VTR", "vtr", "WXYZ", "KEYZZ"}) {
        std::vector<std::size_t> lengths;
        for (std::size_t length = 0; length <= 1700; ++length) lengths.push_back(length);
        lengths.push_back(4099);
        for (std::size_t length : lengths) {
            std::string text = allCodes(length);
            ASSERT_EQ(encryptline(text, key), byRule(text, key, 1)) << key << " " << length;
            ASSERT_EQ(decryptline(text, key), byRule(text, key, -1)) << key << " " << length;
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

// A line inside a buffer of lines end to end: only its bytes change, each from its own first.
TEST(LineCipherBlocks, ALineInsideABufferDeciphersAloneAsItsKey) {
    for (const char* key : {"", "vtr"}) {
        const KeyStream stream(key);
        for (std::size_t length : {0u, 5u, 70u, 600u}) {
            const std::string before = "earlier lines", after = "room beyond";
            const std::string line = allCodes(length);
            std::string buffer = before + line + after;
            decryptInPlace(buffer.data() + before.size(), line.size(), stream);
            EXPECT_EQ(buffer, before + byRule(line, key, -1) + after) << key << " " << length;
        }
        std::string tooLong = allCodes(32767);
        EXPECT_THROW(decryptInPlace(tooLong.data(), tooLong.size(), stream), ProgramError) << key;
        EXPECT_EQ(tooLong, allCodes(32767)) << "a refused line is left as it was";
    }
}

// The ASCII test works on the enciphered bytes sixteen at a time over key blocks: one byte beyond
// ASCII at any place of a line of any length, under keys of several lengths, is found.
TEST(LineCipherBlocks, DecipheredAsciiIsToldAtEveryPlaceAndLength) {
    for (const std::string key : {"VTR", "K", "Lengthy key", ""}) {
        const KeyStream stream(key);
        for (std::size_t length : {0, 1, 15, 16, 17, 31, 63, 70, 511, 512, 513, 1100}) {
            std::string text(length, 'a');
            for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(' ' + (i * 7) % 95);
            EXPECT_TRUE(decipheredIsAscii(byRule(text, key, 1), stream)) << key << " " << length;
            std::vector<std::size_t> places{length - 1, 15, 16, 511, 512, 1023};
            for (std::size_t at = 0; at < length; at += length < 40 ? 1 : 13) places.push_back(at);
            for (std::size_t at : places) {
                if (at >= length) continue;
                std::string high = text;
                high[at] = static_cast<char>(0x80 + at % 128);
                EXPECT_FALSE(decipheredIsAscii(byRule(high, key, 1), stream)) << key << " " << length << " at " << at;
            }
        }
    }
}
