/*
 * Finds the instruction for a frame's type in a small fixed table.
 */
#include "drill/FrameInstructions.h"

#include <array>
#include <utility>

std::string frameInstruction(const std::string& type) {
    // Types are compared whole, odd spellings included: "wordi" does not catch "wordif".
    // DrillRun::showframe puts the question straight after this text, so a space between them must
    // come from the instruction or the question.
    static const std::array<std::pair<const char*, const char*>, 8> table{{
        {"wordi", "Is this sentence wordy? If so, revise it."},
        {"adj", "List the adjectives that correspond to the following nouns"},
        {"virb", "List the verbs that correspond to the following adjectives, nouns, or verb phrases: "},
        {"wordif", "Is the FIRST sentence wordy? If so, revise it"},
        {"wordis", "Is the SECOND sentence wordy? If so, revise it."},
        {"wordic", "Are these sentences wordy? If so, combine them."},
        {"compleet", "Complete the frame:"},
        {"rev", "Revise for concision:"},
    }};
    for (const auto& [name, instruction] : table)
        if (type == name) return instruction;
    return {};  // "blanki", empty and any other type
}
