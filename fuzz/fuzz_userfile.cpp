// A user file of any bytes: identification greets the name on line 1, as text by the text rule
// (an empty file is the 506 box with error 62 and the end), and line 2 gives a time limit or a
// refusal, never a crash.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/Identification.h"
#include "core/ModuleScreen.h"
#include "files/ModuleList.h"
#include "files/UserFile.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

namespace {
class NoButtons : public ModuleButtons {
public:
    void setButtonCaption(int, const std::string&) override {}
    void hideFrom(int) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld w;
    writeInput("modules.txt", reinterpret_cast<const std::uint8_t*>("M\r\n"), 3);
    writeInput("data/user.txt", data, size);
    auto lines = linesOf(data, size);
    w.boxes.onShow([&](const FakeBoxes::Shown& shown) {
        if (shown.buttons == BoxButtons::YesNo) w.boxes.answer(BoxAnswer::Yes);
    });
    NoButtons buttons;
    try {
        initModuleScreen(w.m, buttons);
        require(!lines.empty(), "an empty user file does not pass");
        require(w.boxes.shown().size() == 1, "only the welcome box");
        const std::string name = decodeByRule(withoutByteOrderMark(lines[0]));
        require(w.boxes.last().text == welcomeText(name), "the welcome names line 1");
        require(w.m.s.username == name, "the name is line 1's text");
        require(decodeByRule(encodeForWriting(name)) == name, "the name written back reads as the same name");
    } catch (const ProgramEnded&) {
        require(lines.empty(), "only an empty user file ends identification");
        require(w.boxes.last().text == "Error #506-Unexpected error # 62 occured: Input past end of file",
                "an empty user file is read past its end");
    }

    // Line 2 as the practice screen reads it.
    if (lines.size() < 2) return 0;
    try {
        double seconds = timelimitFromLine(lines[1]);
        require(std::isfinite(seconds), "a time limit is finite");
        if (seconds == -1) return 0;
        // What a unit start writes back reads as the same limit.
        double back = timelimitFromLine(limitLine(seconds));
        require(std::fabs(back - seconds) <= std::fabs(seconds) * 1e-13, "the limit written reads back");
    } catch (const ProgramError& e) {
        require(e.number() == errnum::Overflow, "only a number too large is refused");
    }
    return 0;
}
