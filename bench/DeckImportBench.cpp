// The import of an Anki package: 50,000 notes read into a deck, and the import's peak memory in
// a fresh process at two sizes of the deck, so that its growth can be set against the deck's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/Child.h"
#include "import/AnkiPackage.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/DeckPackages.h"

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

// The import alone in a fresh process: its peak resident memory less the process's before it.
void BM_AnkiImportPeakMemory(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    const std::string path = packageOf(notes);
    long long peak = 0, before = 0, frames = 0;
    for (auto _ : state) {
        ChildResult r = runChild(selfProgram(), {kChildFlag, "ankiimport", path});
        peak = r.values["maxrss_kb"];
        before = r.values["before_kb"];
        frames = r.values["frames"];
        state.SetIterationTime(static_cast<double>(monotonicNanos() - r.startedAt) * 1e-9);
    }
    if (frames != notes) state.SkipWithError("the package did not read as one frame a note");
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["import_MB"] = static_cast<double>(peak - before) / 1024.0;
}

}  // namespace

// The child: reads the package and reports its peak memory, and what it had before the import.
int ankiImportMode(const std::string& path) {
    const long long before = peakKilobytes();
    const Deck deck = readAnkiPackage(path, {});
    std::printf("before_kb %lld\nmaxrss_kb %lld\nframes %zu\n", before, peakKilobytes(), framesOf(deck));
    std::fflush(stdout);
    return 0;
}

BENCHMARK(BM_AnkiImport)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnkiImportPeakMemory)
    ->Arg(25000)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
