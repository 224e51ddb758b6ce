#pragma once
#include <string>
#include <string_view>
#include <vector>

// What Anki writes into a note's fields besides HTML: its clozes and its sound references. The
// package reader and the reader of Anki's text export both read fields through these.

// A field with its clozes hidden. Every cloze of the field is hidden in the one question, as
// [...] or as [hint] when it has one ({{c1::Paris::capital}}); their texts, in the order they
// stand, are the answer's lines. A cloze inside a cloze is part of the outer one's text.
struct ClozeField {
    std::string question;              // HTML still
    std::vector<std::string> answers;  // HTML still, one a cloze
};

bool holdsCloze(std::string_view field);
ClozeField clozeOf(std::string_view field);

// The field without its [sound:...] references; `had` tells whether there was one.
std::string withoutSounds(std::string_view field, bool& had);
