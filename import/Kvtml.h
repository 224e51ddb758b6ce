#pragma once
#include <string>
#include <string_view>

#include "import/DeckReaders.h"

// KVTML, the XML vocabulary files of KDE's Parley, KWordQuiz and KHangMan: version 2, and the
// flat version 1 that older word lists still are. With two identifiers (languages) or more, the
// question comes from the identifier options.questionSide names, the answer from the first
// other one; with one, the question is the comment and the answer the text. Lessons, nested or
// not, become parts; entries in no lesson a part with an empty path. Inactive entries and those
// missing a side are left out and counted in the warnings. A file that is not well formed, or
// that declares entities in its DTD, is refused with its line and column.
Deck readKvtml(const std::string& path, const DeckOptions& options);
// The same from the file's bytes; source names it in messages.
Deck readKvtmlBytes(std::string_view bytes, const std::string& source, const DeckOptions& options);
