#include "import/DeckReaders.h"

#include "import/AnkiPackage.h"
#include "import/MnemosyneCards.h"
#include "platform/ProgramError.h"

Deck readDeck(const std::string& path, const DeckOptions& options) {
    if (options.format == DeckFormat::AnkiPackage) return readAnkiPackage(path, options);
    if (options.format == DeckFormat::MnemosyneCards) return readMnemosyneCards(path, options);
    throw ProgramError::content(path, 0, "The file is of no format the import reads.");
}
