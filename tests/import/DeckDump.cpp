// Prints the deck that a reader makes of a file, whole and in a fixed form, so that a check can
// compare a file some other program wrote with what the file holds:
//   deck_dump anki|mnemosyne FILE
// A refused file prints "refused: " and the message, and exits 1.
#include <iostream>
#include <string>

#include "import/AnkiPackage.h"
#include "import/MnemosyneCards.h"
#include "platform/ProgramError.h"

namespace {

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: deck_dump anki|mnemosyne FILE\n";
        return 2;
    }
    const std::string kind = argv[1], path = argv[2];
    try {
        const Deck deck = kind == "anki" ? readAnkiPackage(path, {}) : readMnemosyneCards(path, {});
        std::cout << "title: " << deck.title << "\n";
        for (const auto& part : deck.parts) {
            std::cout << "part: " << joined(part.path, " / ") << "\n";
            for (const auto& frame : part.frames)
                std::cout << "  " << frame.where << ": " << joined(frame.question, " | ") << " => "
                          << joined(frame.answer, " | ") << "\n";
        }
        for (const auto& warning : deck.warnings) std::cout << "warning: " << warning << "\n";
    } catch (const ProgramError& e) {
        std::cout << "refused: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
