// Reading a removal list of any bytes: at most framecount entries, or the 508 box and the end.
#include <cstdint>
#include <string>

#include "drill/DrillState.h"
#include "drill/RemovedFrames.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // This state outlives a single input, so framecount is set anew before each load.
    static DrillState d;
    FuzzWorld w;
    // The first byte gives 0 to 39 frames, 45 giving 5 for instance, and the bytes after it are
    // the list.
    d.framecount = static_cast<std::int16_t>(data[0] % 40);
    writeInput("data/MU.skp", data + 1, size - 1);
    try {
        // Only ProgramEnded is caught below, so any other exception escapes and fails the run.
        loadremoved(w.m, d);
        require(d.removedcount >= 0 && d.removedcount <= d.framecount, "entries stay within framecount");
        require(w.boxes.shown().empty(), "a readable list shows no box");
    } catch (const ProgramEnded&) {
        require(w.boxes.shown().size() == 1, "the end comes after one box");
        require(w.boxes.last().text.rfind("Error #508-Unexpected error #", 0) == 0, "the box is the 508 box");
    }
    return 0;
}
