#pragma once
#include <string>
#include <vector>

class Disk;

// Enciphering and deciphering whole content files (unit lists, unit files) line by line, as the
// content is prepared outside the program.
enum class CipherDirection { Encipher, Decipher };

// What keeps one line from going through the line cipher in that direction: empty when nothing
// does; otherwise the reason (32,767 bytes or more, or a result holding a carriage return or a
// line feed, which stored would no longer read back as one line).
std::string cipherLineFault(const std::string& line, CipherDirection direction, const std::string& key);

// Puts every line through the line cipher. Refuses, with a content error naming the source and the
// line (counted from 1), a line the cipher cannot take (32,767 bytes or more) and a line whose
// result holds a carriage return or a line feed: stored, it would no longer read back as one line.
std::vector<std::string> cipherLines(const std::vector<std::string>& lines, CipherDirection direction,
                                     const std::string& key, const std::string& source);

// Reads the input (lines end at CR LF, a lone CR or a lone LF), puts every line through the cipher
// and only then writes the output, each line ended by CR LF. The output is replaced whole or not at
// all: on any failure it keeps what it held. Errors carry the path they concern.
void cipherFile(Disk& disk, const std::string& input, const std::string& output, CipherDirection direction,
                const std::string& key);
