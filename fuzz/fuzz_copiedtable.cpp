// A copied table of any bytes, with a tab and with a separator of several characters: refused only with a content
// error, or a deck whose layout keeps the limits.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/DeckChecks.h"
#include "import/TextDecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string source = "deck";
    for (int variant = 0; variant < 2; ++variant) {
        DeckOptions options;
        options.extras = variant == 1;
        options.questionSide = variant;
        if (variant == 1) options.separator = " - ";
        checkDeckReader([&] { return readCopiedTableBytes(bytes, source, options); }, source);
    }
    return 0;
}
