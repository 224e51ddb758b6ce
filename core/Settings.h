#pragma once
#include <string>

// The cipher key: "VTR" unless VANTARO_CIPHER_KEY says otherwise.
std::string cipherKeySetting();
