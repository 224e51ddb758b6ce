/*
 * Builds one content error from the first line of each kind in a mixed file.
 */
#include "files/ContentProblems.h"

#include "platform/TextCode.h"

ProgramError mixedEncodings(const std::string& path, const TextMix& mix) {
    const std::string other = std::to_string(mix.firstOtherLine());
    const std::string utf8 = std::to_string(mix.firstUtf8Line());
    // The error is filed under the line that is no UTF-8; the garbled line is named only in the
    // text.
    return ProgramError::content(path, mix.firstOtherLine(),
                                 "Line " + other + " is no UTF-8 while line " + utf8 +
                                     " is: the file mixes encodings and reads as Windows-1252 throughout, so line " +
                                     utf8 + " shows garbled; save the file in one encoding.");
}
