// The module list of any bytes: a button and a name per line that is not the switch line, in
// order, each the line's text by the text rule on the whole list, the rest hidden; or, past 24
// names, the 506 box with error 340 and the end.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ModuleScreen.h"
#include "files/ModuleList.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "platform/TextCode.h"

namespace {
class Buttons : public ModuleButtons {
public:
    std::array<std::string, kModuleButtons> captions{};
    int hiddenFrom = -1;
    void setButtonCaption(int index, const std::string& caption) override {
        if (index < 0 || index >= kModuleButtons) throw ProgramError::of(errnum::NoSuchControl);
        captions[static_cast<std::size_t>(index)] = caption;
    }
    void hideFrom(int first) override { hiddenFrom = first; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld w;
    w.m.s.username = "Ann";  // identified: Init goes straight to the list
    writeInput("modules.txt", data, size);
    std::vector<std::string> names;
    bool encrypted = false;
    auto lines = linesOf(data, size);
    if (!lines.empty()) lines[0] = std::string(withoutByteOrderMark(lines[0]));
    TextRule rule;
    for (const auto& line : lines) {
        rule.see(line);
        if (isEncryptLine(line)) encrypted = true;
        else names.push_back(line);
    }
    Buttons buttons;
    try {
        initModuleScreen(w.m, buttons);
    } catch (const ProgramEnded&) {
        require(names.size() > kModuleButtons, "only a 25th name ends the list");
        require(w.boxes.shown().size() == 1, "one box before the end");
        require(w.boxes.last().text == "Error #506-Unexpected error # 340 occured: No such element in the control set",
                "the end comes with the 340 box");
        return 0;
    }
    require(names.size() <= kModuleButtons, "a 25th name never passes");
    require(w.boxes.shown().empty(), "a readable list shows no box");
    require(buttons.hiddenFrom == static_cast<int>(names.size()), "the buttons past the last name are hidden");
    require(w.m.s.encrypted == encrypted, "the switch line and only it switches the cipher on");
    require(w.m.s.unitext == (encrypted ? ".enc" : ".txt"), "the extension follows the switch");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string text = decodeText(names[i], rule.code());
        require(buttons.captions[i] == text, "a caption is its line's text");
        require(w.m.s.modulenames[i] == text, "a name is its line's text");
    }
    return 0;
}
