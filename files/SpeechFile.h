#pragma once
#include <string>

#include "files/ContentPlace.h"

class Disk;

// A module's voice: the file speech.txt in its folder names a locale ("fr_FR") on its first
// line. It is plain text in enciphered content as well.
inline constexpr const char* kSpeechFile = "speech.txt";

std::string speechFilePath(const ContentPlace& place, const std::string& module);
// The locale name the file holds, without the blanks around it; empty when the module has no
// such file or its first line is empty. A file that cannot be read throws ProgramError.
std::string readSpeechLocale(Disk& disk, const std::string& path);
