// Both reading passes of a unit file, plain and enciphered: a file either passes the counting
// pass and then loads into the table without a fault, its questions and answers UTF-8 text,
// or is refused with a content error. The content check's reading of it (every problem told)
// begins with the error the drill's stops at.
#include <cstdint>
#include <string>
#include <string_view>

#include "drill/DrillState.h"
#include "drill/UnitLoad.h"
#include "files/UnitFile.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "fuzz/KeptProblems.h"
#include "platform/TextCode.h"

namespace {

bool isUtf8(std::string_view text) {
    TextRule rule;
    rule.see(text);
    return rule.validUtf8();
}

bool same(const ProgramError& a, const ProgramError& b) {
    return a.number() == b.number() && a.file() == b.file() && a.line() == b.line() &&
           a.description() == b.description();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DrillState d;
    for (bool encrypted : {false, true}) {
        FuzzWorld w;
        w.m.s.encrypted = encrypted;
        w.m.s.unitext = encrypted ? ".enc" : ".txt";
        writeInput(std::string("M/U") + w.m.s.unitext, data, size);
        static DrillState checked;
        KeptProblems kept;
        scanUnitFile(w.m, checked, kept);
        for (const ProgramError& warning : kept.warnings)
            require(warning.isContentError() && warning.line() >= 1, "a warning names its line");
        try {
            countframes(w.m, d);
        } catch (const ProgramError& e) {
            require(e.isContentError(), "the counting pass refuses a file only with a content error");
            require(!kept.errors.empty() && same(kept.errors.front(), e), "the check's first error is the drill's");
            continue;
        }
        require(kept.errors.empty(), "the check finds no error in a file the drill reads");
        require(checked.framecount == d.framecount && checked.shuffle == d.shuffle && checked.removable == d.removable,
                "the check counts as the drill does");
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
            for (std::string_view answer : frame.answers) require(isUtf8(answer), "an answer is UTF-8 text");
        }
    }
    return 0;
}
