// Enciphering and then deciphering gives every text back, for every key.
#include <cstdint>
#include <string>

#include "files/LineCipher.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ProgramError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Byte 0 gives a key length of 0 to 7, the key follows, and the rest is text. A first byte of
    // 3 before "abchi" means key "abc" and text "hi".
    std::size_t keyLength = data[0] % 8;
    if (size < 1 + keyLength) return 0;
    std::string key(reinterpret_cast<const char*>(data + 1), keyLength);
    std::string text(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);
    try {
        std::string enciphered = encryptline(text, key);
        require(enciphered.size() == text.size(), "the enciphered line has the length of the plain one");
        require(decryptline(enciphered, key) == text, "deciphering undoes enciphering");
    } catch (const ProgramError& e) {
        // A refusal passes only as error 6 on a text above the limit; refusing a shorter one
        // breaks the invariant.
        require(e.number() == 6 && text.size() > kCipherMaxLength, "only an overlong text is refused");
    }
    return 0;
}
