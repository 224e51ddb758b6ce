// A KVTML file of any bytes, both sides asked and with extras: refused only with a content error, or a deck whose
// layout keeps the limits.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/DeckChecks.h"
#include "import/Kvtml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzTextDeck(data, size, [](std::string_view bytes, const std::string& source, const DeckOptions& options) {
        return readKvtmlBytes(bytes, source, options);
    });
    return 0;
}
