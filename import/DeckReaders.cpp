#include "import/DeckReaders.h"

#include <cctype>
#include <fstream>

#include "import/AnkiPackage.h"
#include "import/Kvtml.h"
#include "import/MnemosyneCards.h"
#include "import/TextDecks.h"
#include "platform/ProgramError.h"

namespace {

using DeckReader = Deck (*)(const std::string& path, const DeckOptions& options);

struct ReaderOf {
    DeckFormat format;
    const char* name;
    DeckReader read;
};

// Every format with its reader: a new reader is one line here.
constexpr ReaderOf kReaders[] = {
    {DeckFormat::Kvtml, "kvtml", readKvtml},
    {DeckFormat::AnkiPackage, "anki", readAnkiPackage},
    {DeckFormat::AnkiText, "anki-text", readAnkiText},
    {DeckFormat::MnemosyneCards, "mnemosyne", readMnemosyneCards},
    {DeckFormat::MnemosyneText, "mnemosyne-text", readMnemosyneText},
    {DeckFormat::Table, "table", readCopiedTable},
};

const ReaderOf& readerOf(DeckFormat format) {
    for (const auto& r : kReaders)
        if (r.format == format) return r;
    return kReaders[0];
}

std::string loweredExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string firstBytes(const std::string& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    if (!in) return {};
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

const char* deckFormatName(DeckFormat format) { return readerOf(format).name; }

std::optional<DeckFormat> deckFormatNamed(std::string_view name) {
    for (const auto& r : kReaders)
        if (name == r.name) return r.format;
    return std::nullopt;
}

std::optional<DeckFormat> deckFormatOf(const std::string& path) {
    const std::string ext = loweredExtension(path);
    if (ext == "kvtml") return DeckFormat::Kvtml;
    if (ext == "apkg" || ext == "colpkg") return DeckFormat::AnkiPackage;
    if (ext == "cards") return DeckFormat::MnemosyneCards;
    const std::string head = firstBytes(path, 1024);
    if (head.rfind("PK\x03\x04", 0) == 0) return DeckFormat::AnkiPackage;
    if (looksLikeAnkiText(head)) return DeckFormat::AnkiText;
    if (head.find("<?xml") != std::string::npos && head.find("<kvtml") != std::string::npos) return DeckFormat::Kvtml;
    return std::nullopt;
}

Deck readDeck(const std::string& path, const DeckOptions& options) {
    const std::optional<DeckFormat> format = options.format ? options.format : deckFormatOf(path);
    if (!format) throw ProgramError::content(path, 0, "The file is of no format the import reads.");
    const ReaderOf& reader = readerOf(*format);
    return reader.read(path, options);
}
