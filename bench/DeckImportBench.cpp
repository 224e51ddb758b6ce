// The import of an Anki package as a teacher meets it: `vantaro-content import` of 50,000 notes
// into an empty content folder (read, laid out as modules and units, every file written and
// synced), in a fresh process at two sizes of the deck, with its peak memory, so that its growth
// can be set against the deck's; and the reading alone, repeated in one process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/Child.h"
#include "core/Settings.h"
#include "import/AnkiPackage.h"
#include "platform/PosixDisk.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/DeckPackages.h"
#include "tools/content/ContentTool.h"

namespace {

// A package as teachers share them: the newest generation, notes with some HTML, a sound now and
// then, a cloze note type beside the basic one, in a tree of decks.
std::string packageOf(int notes) {
    static TempFolder dir;
    static std::map<int, std::string> made;
    auto it = made.find(notes);
    if (it != made.end()) return it->second;
    AnkiSpec spec;
    spec.types = {{"Basic", {"Front", "Back"}}, {"Cloze", {"Text", "Back Extra"}, true}};
    const char* decks[] = {"Languages::German::Verbs", "Languages::German::Nouns", "Languages::French", "Geography"};
    for (int i = 0; i < notes; ++i) {
        const std::string n = std::to_string(i);
        if (i % 10 == 9) {
            spec.notes.push_back({1, {"Word " + n + " is {{c1::the answer " + n + "}} of it", ""}, decks[i % 4]});
        } else {
            spec.notes.push_back(
                {0,
                 {"<div>Question <b>" + n + "</b> &amp; more</div>" + (i % 7 == 0 ? "[sound:q" + n + ".mp3]" : ""),
                  "Answer " + n + "<br>second line of answer " + n},
                 decks[i % 4]});
        }
    }
    const std::string path = dir / ("deck" + std::to_string(notes) + ".apkg");
    writeAnkiPackage(path, spec, AnkiGeneration::Anki21b);
    return made[notes] = path;
}

std::size_t framesOf(const Deck& deck) {
    std::size_t frames = 0;
    for (const auto& part : deck.parts) frames += part.frames.size();
    return frames;
}

// The import itself, at the size of the goal and at half of it.
void BM_AnkiImport(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    const std::string path = packageOf(notes);
    std::size_t frames = 0;
    for (auto _ : state) {
        const Deck deck = readAnkiPackage(path, {});
        frames = framesOf(deck);
        benchmark::DoNotOptimize(deck.parts.data());
    }
    if (frames != static_cast<std::size_t>(notes)) state.SkipWithError("the package did not read as one frame a note");
    state.counters["frames"] = static_cast<double>(frames);
}

// The whole command in a fresh process, into a content folder of its own each time: the time from
// the start of the process to the command's end, and its peak resident memory less the process's
// before it.
void BM_AnkiImportCommand(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    const std::string path = packageOf(notes);
    long long peak = 0, before = 0, frames = 0, status = -1;
    for (auto _ : state) {
        TempFolder content;
        ChildResult r = runChild(selfProgram(), {kChildFlag, "ankiimport", path, content.path()});
        state.SetIterationTime(static_cast<double>(r.values["ended_at"] - r.startedAt) * 1e-9);
        peak = r.values["maxrss_kb"];
        before = r.values["before_kb"];
        frames = r.values["frames"];
        status = r.values["status"];
    }
    if (status != 0) state.SkipWithError("the import failed");
    if (frames != notes) state.SkipWithError("the package did not read as one frame a note");
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["import_MB"] = static_cast<double>(peak - before) / 1024.0;
}

}  // namespace

// The child: runs the import command into the content folder and reports its exit status, the
// frames the package holds, its peak memory and what it had before the import.
int ankiImportMode(const std::string& path, const std::string& content) {
    const long long before = peakKilobytes();
    PosixDisk disk;
    ToolOutput output;
    const int status = runContentTool({"import", path, "--content", content}, disk, cipherKeySetting(), output);
    const long long endedAt = monotonicNanos();
    const long long peak = peakKilobytes();
    if (status != 0) std::fprintf(stderr, "%s", output.err.c_str());
    std::printf("status %d\nended_at %lld\nbefore_kb %lld\nmaxrss_kb %lld\nframes %zu\n", status, endedAt, before, peak,
                framesOf(readAnkiPackage(path, {})));
    std::fflush(stdout);
    return 0;
}

BENCHMARK(BM_AnkiImport)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnkiImportCommand)->Arg(25000)->Arg(50000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
