#include "files/LineCipher.h"

#include "platform/ProgramError.h"

namespace {
template <int Direction>
std::string transform(const std::string& text, const std::string& key) {
    if (text.size() > kCipherMaxLength) throw ProgramError::of(errnum::Overflow);
    if (key.empty()) return text;
    std::string upper = key;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::size_t length = upper.size();
    std::string out(text.size(), '\0');
    // Text position j (from 0) uses key position (j + 1) mod L.
    std::size_t k = length == 1 ? 0 : 1;
    for (std::size_t j = 0; j < text.size(); ++j) {
        auto c = static_cast<unsigned char>(text[j]);
        auto kc = static_cast<unsigned char>(upper[k]);
        out[j] = static_cast<char>(static_cast<unsigned char>(Direction > 0 ? c + kc : c - kc));
        if (++k == length) k = 0;
    }
    return out;
}
}  // namespace

std::string encryptline(const std::string& text, const std::string& key) { return transform<1>(text, key); }
std::string decryptline(const std::string& text, const std::string& key) { return transform<-1>(text, key); }
