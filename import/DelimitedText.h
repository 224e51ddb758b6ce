#pragma once
#include <string>
#include <string_view>
#include <vector>

// Records of text whose fields a separator ends and whose records a line break ends, as the
// text exports of flashcard programs write them. Where quoting is on, a field that begins with a
// double quote runs to the next lone one and may hold the separator and line breaks; a doubled
// quote inside stands for one.
struct DelimitedRecord {
    std::vector<std::string> fields;
    int line = 0;  // where the record begins, from 1
};

// The records of the text, from the line given on; empty lines are left out. A quoted field
// without its closing quote is a content error naming the source and the line it began on.
std::vector<DelimitedRecord> splitRecords(std::string_view text, std::string_view separator, bool quoting,
                                          const std::string& source, int firstLine = 1);

// A file's bytes as UTF-8 text by the text rule: UTF-8 when they are, else Windows-1252; a
// byte-order mark at the start dropped.
std::string textOfBytes(std::string_view bytes);
