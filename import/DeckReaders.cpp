#include "import/DeckReaders.h"

#include "platform/ProgramError.h"

Deck readDeck(const std::string& path, const DeckOptions& /*options*/) {
    throw ProgramError::content(path, 0, "The file is of no format the import reads.");
}
