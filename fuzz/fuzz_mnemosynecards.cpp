// A Mnemosyne export of any bytes: the first byte chooses whether the rest is the cards.xml of a
// .cards zip or the zip's own bytes. It is refused only with a content error that names the
// file, or read whole.
#include <zip.h>

#include <cstdint>
#include <string>

#include "fuzz/DeckChecks.h"
#include "import/MnemosyneCards.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string path;
    if (data[0] % 2 == 0) {
        path = fuzzFolder() + "/export.cards";
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        require(archive != nullptr, "the fuzzer's zip opens");
        zip_source_t* source = zip_source_buffer(archive, rest.data(), rest.size(), 0);
        require(source != nullptr && zip_file_add(archive, "cards.xml", source, ZIP_FL_OVERWRITE) >= 0,
                "the fuzzer's zip takes cards.xml");
        require(zip_close(archive) == 0, "the fuzzer's zip is written");
    } else {
        path = writeInput("export.cards", data + 1, size - 1);
    }
    for (bool extras : {false, true}) {
        DeckOptions options;
        options.extras = extras;
        try {
            requireWholeDeck(readMnemosyneCards(path, options), path);
        } catch (const ProgramError& e) {
            requireNamedRefusal(e, path);
        }
    }
    return 0;
}
