/*
 * Turns stored lines into UTF-8 text and adds a line to a stored file without mixing two text
 * codes in it. Both functions first run the whole file through one TextRule, because a single line
 * can change the verdict for all the others.
 */
#include "tools/content/ContentText.h"

#include <algorithm>

namespace {

TextRule ruleOf(const std::vector<std::string>& stored) {
    TextRule rule;
    for (std::size_t i = 0; i < stored.size(); ++i) rule.see(i == 0 ? withoutByteOrderMark(stored[0]) : stored[i]);
    return rule;
}

}  // namespace

std::vector<std::string> decodeLines(const std::vector<std::string>& stored) {
    const TextCode code = ruleOf(stored).code();
    std::vector<std::string> text;
    text.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        text.push_back(decodeText(i == 0 ? withoutByteOrderMark(stored[0]) : stored[i], code));
    return text;
}

std::vector<std::string> withLineAdded(const std::vector<std::string>& stored, const std::string& text) {
    const TextRule rule = ruleOf(stored);
    std::vector<std::string> out = stored;
    if (rule.code() == TextCode::Utf8) {
        out.push_back(text);
        return out;
    }
    // Windows-1252 (plain ASCII among it) stays so while the new line fits and the file still
    // reads as Windows-1252.
    if (fitsCp1252(text)) {
        out.push_back(encodeCp1252(text));
        TextRule after = rule;
        // The added bytes can tip the verdict: the text "Ã©" encodes to C3 A9, which is also the
        // UTF-8 form of "é".
        after.see(out.back());
        if (after.code() == TextCode::Cp1252) return out;
        out.pop_back();
    }
    if (!rule.beyondAscii()) {
        out.push_back(text);  // ASCII reads alike in both codes
        return out;
    }
    out = decodeLines(stored);
    // decodeLines dropped the byte-order mark, so a file that had one gets it back.
    if (!stored.empty() && withoutByteOrderMark(stored[0]).size() != stored[0].size()) out[0].insert(0, kByteOrderMark);
    out.push_back(text);
    return out;
}
