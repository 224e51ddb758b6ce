// An Anki package of any bytes: the first byte chooses how the rest comes to the reader (as the
// SQLite collection of an Anki 2.1 package, zstd-compressed as the newer one, or as the package's
// own bytes). It is refused only with a content error that names the file, or read whole.
#include <zip.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/DeckChecks.h"
#include "import/AnkiPackage.h"

namespace {

void writeZip(const std::string& path, const std::string& member, const std::string& bytes) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    require(archive != nullptr, "the fuzzer's zip opens");
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    require(source != nullptr && zip_file_add(archive, member.c_str(), source, ZIP_FL_OVERWRITE) >= 0,
            "the fuzzer's zip takes the member");
    require(zip_close(archive) == 0, "the fuzzer's zip is written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string path;
    switch (data[0] % 3) {
        case 0:
            path = fuzzFolder() + "/anki21.apkg";
            writeZip(path, "collection.anki21", rest);
            break;
        case 1: {
            std::string packed(ZSTD_compressBound(rest.size()), '\0');
            packed.resize(ZSTD_compress(packed.data(), packed.size(), rest.data(), rest.size(), 1));
            path = fuzzFolder() + "/anki21b.apkg";
            writeZip(path, "collection.anki21b", packed);
            break;
        }
        default:
            path = writeInput("package.apkg", data + 1, size - 1);
            break;
    }
    AnkiLimits limits;
    limits.member = limits.collection = 16'000'000;
    for (const std::vector<std::string>& fields :
         {std::vector<std::string>{}, std::vector<std::string>{"Back", "Front"}}) {
        DeckOptions options;
        options.fields = fields;
        try {
            requireWholeDeck(readAnkiPackage(path, options, limits), path);
        } catch (const ProgramError& e) {
            requireNamedRefusal(e, path);
        }
    }
    return 0;
}
