#include "files/LineCipher.h"

#include <cstdint>
#include <cstring>

#include "platform/ProgramError.h"

namespace {

constexpr std::size_t kLanes = 16;
typedef unsigned char Lanes __attribute__((vector_size(kLanes)));

// The key stream repeats every L bytes: text position j uses key position (j + 1) mod L. Laid
// out over a block of whole key periods and whole vectors, the loop runs without a modulo and
// sixteen bytes at a time.
std::string makeStream(const std::string& key) {
    const std::size_t length = key.size();
    if (length == 0) return {};
    const std::size_t period = length * kLanes;
    const std::size_t block = period * ((512 + period - 1) / period);
    std::string stream(block, '\0');
    for (std::size_t j = 0; j < block; ++j) {
        char c = key[(j + 1) % length];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        stream[j] = c;
    }
    return stream;
}

// Every caller passes the same key, so its stream is made once.
const std::string& keyStream(const std::string& key) {
    thread_local std::string cachedKey;
    thread_local std::string stream;
    if (key != cachedKey || stream.empty()) {
        stream = makeStream(key);
        cachedKey = key;
    }
    return stream;
}

template <int Direction>
void transform(unsigned char* data, std::size_t size, const std::string& stream) {
    const std::size_t block = stream.size();
    const auto* keys = reinterpret_cast<const unsigned char*>(stream.data());
    for (std::size_t base = 0; base < size; base += block) {
        const std::size_t n = size - base < block ? size - base : block;
        unsigned char* chunk = data + base;
        auto step = [&](std::size_t at) {
            Lanes text, k;
            std::memcpy(&text, chunk + at, kLanes);
            std::memcpy(&k, keys + at, kLanes);
            return Direction > 0 ? text + k : text - k;  // wraps modulo 256 lane by lane
        };
        if (n < kLanes) {
            for (std::size_t i = 0; i < n; ++i)
                chunk[i] = static_cast<unsigned char>(Direction > 0 ? chunk[i] + keys[i] : chunk[i] - keys[i]);
            continue;
        }
        // The last sixteen bytes are worked from the original text before the loop changes
        // any of them, and stored after it: where they overlap the loop's last step, both give
        // the same bytes. No byte-by-byte tail.
        const Lanes last = step(n - kLanes);
        for (std::size_t i = 0; i + kLanes <= n; i += kLanes) {
            const Lanes text = step(i);
            std::memcpy(chunk + i, &text, kLanes);
        }
        std::memcpy(chunk + n - kLanes, &last, kLanes);
    }
}

template <int Direction>
void transformInPlace(std::string& text, const std::string& stream) {
    if (text.size() > kCipherMaxLength) throw ProgramError::of(errnum::Overflow);
    if (stream.empty() || text.empty()) return;
    transform<Direction>(reinterpret_cast<unsigned char*>(text.data()), text.size(), stream);
}

}  // namespace

std::string encryptline(const std::string& text, const std::string& key) {
    if (text.size() > kCipherMaxLength) throw ProgramError::of(errnum::Overflow);
    std::string out = text;
    if (!key.empty()) transformInPlace<1>(out, keyStream(key));
    return out;
}

std::string decryptline(const std::string& text, const std::string& key) {
    if (text.size() > kCipherMaxLength) throw ProgramError::of(errnum::Overflow);
    std::string out = text;
    if (!key.empty()) transformInPlace<-1>(out, keyStream(key));
    return out;
}

void decryptInPlace(std::string& text, const std::string& key) {
    if (text.size() > kCipherMaxLength) throw ProgramError::of(errnum::Overflow);
    if (!key.empty()) transformInPlace<-1>(text, keyStream(key));
}

KeyStream::KeyStream(const std::string& key) : stream_(makeStream(key)) {}

void decryptInPlace(std::string& text, const KeyStream& key) { transformInPlace<-1>(text, key.bytes()); }

void decryptInPlace(char* text, std::size_t length, const KeyStream& key) {
    if (length > kCipherMaxLength) throw ProgramError::of(errnum::Overflow);
    if (key.bytes().empty() || length == 0) return;
    transform<-1>(reinterpret_cast<unsigned char*>(text), length, key.bytes());
}

bool decipheredIsAscii(std::string_view text, const KeyStream& key) {
    const std::string& stream = key.bytes();
    if (stream.empty()) {
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        return true;
    }
    const std::size_t block = stream.size();
    const auto* keys = reinterpret_cast<const unsigned char*>(stream.data());
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t base = 0; base < text.size(); base += block) {
        const std::size_t n = text.size() - base < block ? text.size() - base : block;
        const unsigned char* chunk = data + base;
        if (n < kLanes) {
            for (std::size_t i = 0; i < n; ++i)
                if (static_cast<unsigned char>(chunk[i] - keys[i]) >= 0x80) return false;
            continue;
        }
        // Sixteen bytes at a time, the last sixteen overlapping the loop's last step.
        Lanes high = {};
        auto step = [&](std::size_t at) {
            Lanes t, k;
            std::memcpy(&t, chunk + at, kLanes);
            std::memcpy(&k, keys + at, kLanes);
            high |= t - k;
        };
        for (std::size_t i = 0; i + kLanes <= n; i += kLanes) step(i);
        step(n - kLanes);
        std::uint64_t halves[2];
        std::memcpy(halves, &high, kLanes);
        if ((halves[0] | halves[1]) & 0x8080808080808080u) return false;
    }
    return true;
}
