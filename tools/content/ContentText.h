#pragma once
#include <string>
#include <vector>

#include "platform/TextCode.h"

// The text rule on whole content files, line by line (lines as stored, deciphered first when the
// content is enciphered).

// The lines as the programs' UTF-8 text: one verdict for the whole file, a byte-order mark at its
// start skipped.
std::vector<std::string> decodeLines(const std::vector<std::string>& stored);
// The stored lines with one line of text added at the end. The lines there keep their bytes
// unless the new line needs UTF-8 and they are Windows-1252 beyond ASCII: then the whole file
// becomes UTF-8, each line with the same text.
std::vector<std::string> withLineAdded(const std::vector<std::string>& stored, const std::string& text);
