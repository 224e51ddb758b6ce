#pragma once
#include <string>
#include <vector>

#include "platform/TextCode.h"

// The text rule on whole content files, line by line (lines as stored, deciphered first when the
// content is enciphered).

// The lines as the programs' UTF-8 text: one verdict for the whole file, a byte-order mark at its
// start skipped.
std::vector<std::string> decodeLines(const std::vector<std::string>& stored);
// The code to write text lines in as one file: Windows-1252 when every line fits and its bytes
// read back as Windows-1252 (bytes such as those of "Ã©" would read as UTF-8), otherwise UTF-8.
TextCode writingCode(const std::vector<std::string>& text);
// Text lines as the bytes of one file, in that code.
std::vector<std::string> encodeLines(const std::vector<std::string>& text);
// The stored lines with one line of text added at the end. The lines there keep their bytes
// unless the new line needs UTF-8 and they are Windows-1252 beyond ASCII: then the whole file
// becomes UTF-8, each line with the same text.
std::vector<std::string> withLineAdded(const std::vector<std::string>& stored, const std::string& text);
