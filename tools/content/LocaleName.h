#pragma once
#include <string>

// Whether a name is a locale the system knows, as a module's speech.txt gives it: a language
// code, lower case, and optionally "_" and a territory code, upper case ("fr", "fr_FR", "pt_BR").
bool knownLocaleName(const std::string& name);
