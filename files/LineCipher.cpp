#include "files/LineCipher.h"

#include "platform/ProgramError.h"

namespace {
template <int Direction>
std::string transform(const std::string& text, const std::string& key) {
    if (text.size() > kCipherMaxLength) throw ProgramError::of(errnum::Overflow);
    if (key.empty()) return text;
    // The key stream repeats every L bytes: text position j uses key position (j + 1) mod L.
    // Laid out over a block that is a multiple of L, the loop runs without a modulo. Every
    // caller passes the same key, so the block is made once.
    thread_local std::string cachedKey;
    thread_local std::string stream;
    if (key != cachedKey || stream.empty()) {
        const std::size_t length = key.size();
        const std::size_t block = length * ((256 + length - 1) / length);
        stream.assign(block, '\0');
        for (std::size_t j = 0; j < block; ++j) {
            char c = key[(j + 1) % length];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            stream[j] = c;
        }
        cachedKey = key;
    }
    const std::size_t block = stream.size();
    std::string out = text;
    auto* data = reinterpret_cast<unsigned char*>(out.data());
    const unsigned char* __restrict keys = reinterpret_cast<const unsigned char*>(stream.data());
    const std::size_t size = out.size();
    for (std::size_t base = 0; base < size; base += block) {
        const std::size_t n = size - base < block ? size - base : block;
        unsigned char* __restrict chunk = data + base;
        for (std::size_t i = 0; i < n; ++i)
            chunk[i] = static_cast<unsigned char>(Direction > 0 ? chunk[i] + keys[i] : chunk[i] - keys[i]);
    }
    return out;
}
}  // namespace

std::string encryptline(const std::string& text, const std::string& key) { return transform<1>(text, key); }
std::string decryptline(const std::string& text, const std::string& key) { return transform<-1>(text, key); }
