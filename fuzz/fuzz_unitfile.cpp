// Both reading passes of a unit file, plain and enciphered: a file either passes the counting
// pass and then loads into the table without a fault, its questions and answers UTF-8 text,
// or is refused with a content error.
#include <cstdint>
#include <string>

#include "drill/DrillState.h"
#include "files/UnitFile.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "platform/TextCode.h"

namespace {
bool isUtf8(const std::string& text) {
    TextRule rule;
    rule.see(text);
    return rule.validUtf8();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DrillState d;
    for (bool encrypted : {false, true}) {
        FuzzWorld w;
        w.m.s.encrypted = encrypted;
        w.m.s.unitext = encrypted ? ".enc" : ".txt";
        writeInput(std::string("M/U") + w.m.s.unitext, data, size);
        try {
            countframes(w.m, d);
        } catch (const ProgramError& e) {
            require(e.isContentError(), "the counting pass refuses a file only with a content error");
            continue;
        }
        require(d.framecount >= 0 && d.framecount <= kMaxFrames, "a counted unit fits the table");
        require(w.m.s.framesleft == d.framecount, "framesleft starts at the frame count");
        try {
            loadframes(w.m, d);
        } catch (const ProgramError&) {
            require(false, "a file the counting pass accepted loads");
        }
        for (int i = 0; i < d.framecount; ++i) {
            const Frame& frame = d.frames[static_cast<std::size_t>(i)];
            require(isUtf8(frame.question), "a question is UTF-8 text");
            for (const std::string& answer : frame.answers) require(isUtf8(answer), "an answer is UTF-8 text");
        }
    }
    return 0;
}
