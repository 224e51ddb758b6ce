/*
 * Reads the cipher key from the environment; a variable set but empty still replaces the default.
 */
#include "core/Settings.h"

#include <cstdlib>

std::string cipherKeySetting() {
    const char* key = std::getenv("VANTARO_CIPHER_KEY");
    return key ? std::string(key) : std::string("VTR");
}
