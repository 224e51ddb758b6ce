// A field of any bytes, as HTML and as Anki's cloze and sound marks: the text it shows is lines,
// none empty or padded, all UTF-8; a cloze hides its gaps and gives their texts back.
#include <cstdint>
#include <string>

#include "fuzz/DeckChecks.h"
#include "import/AnkiFields.h"
#include "import/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string field(reinterpret_cast<const char*>(data), size);
    auto requireText = [](const std::string& text) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            requireShownLine(text.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        require(text.empty() || text.back() != '\n', "no line break ends the text");
    };
    requireText(plainTextOfHtml(field));
    (void)htmlHoldsMedia(field);
    bool had = false;
    const std::string quiet = withoutSounds(field, had);
    require(quiet.size() <= field.size() && (had || quiet == field), "only sound references go");
    const ClozeField cloze = clozeOf(field);
    require(holdsCloze(field) == !cloze.answers.empty(), "a field holds a cloze when one is hidden");
    require(cloze.answers.empty() == (cloze.question == field), "a field without clozes is its own question");
    requireText(plainTextOfHtml(cloze.question));
    for (const auto& answer : cloze.answers) requireText(plainTextOfHtml(answer));
    return 0;
}
