#pragma once
#include <string>

#include "files/ContentCipher.h"

class Disk;

struct FolderCipherResult {
    int modules = 0;
    int files = 0;  // unit lists and unit files
};

// Enciphers or deciphers a whole content folder: the switch line "ENCRYPT" put at the top of
// modules.txt or taken out, and every module's unit list and the unit files it names put
// through the line cipher, units.txt and <unit>.txt becoming units.enc and <unit>.enc or back.
// Refuses, before anything is written, a folder already in the form asked for, a missing unit
// list or unit file, an unsafe name, a file in the way and a line the cipher cannot take; a
// failure while writing leaves the folder as it was.
FolderCipherResult cipherFolder(Disk& disk, const std::string& folder, CipherDirection direction,
                                const std::string& key);
