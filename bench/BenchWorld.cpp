/*
 * Generates a unit of maximum size with its removal list in temporary folders, and points a
 * PlainWorld at them so that benches work on real files. BenchContent writes both folders in its
 * constructor, benchContent() keeps the one shared instance, and BenchWorld puts the paths, key
 * and names into m.s. One generator supplies text, line lengths and removal order in turn, so an
 * added or moved draw changes all that is generated after it. orderByFallingKey works on a
 * DrillState alone and needs none of these files.
 */
#include "bench/BenchWorld.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "files/LineCipher.h"
#include "files/NumberForms.h"

namespace {

// Printable text of the given length, different for every line.
std::string textLine(std::mt19937& gen, std::size_t length) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789,.;:'-+=()";
    // The distribution includes both ends, so the upper one is the last letter's index: sizeof
    // counts the closing zero, hence minus 2 and not minus 1.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string line(length, ' ');
    for (auto& c : line) c = letters[pick(gen)];
    return line;
}

// The line end is added after enciphering and so stays plain in the file.
void addLine(std::string& bytes, const std::string& line) {
    bytes += encryptline(line, kBenchKey);
    bytes += "\r\n";
}

}  // namespace

BenchContent::BenchContent() {
    content_ = root_.path();
    const std::string module = content_ + "/" + kBenchModule;
    makeFolder(module);
    writeFile(content_ + "/modules.txt", std::string("ENCRYPT\r\n") + kBenchModule + "\r\n");
    writeFile(module + "/units.enc", encryptline(kBenchUnit, kBenchKey) + "\r\n");

    // A fixed seed keeps the content the same from run to run, so timings can be compared.
    std::mt19937 gen(20261221u);
    std::uniform_int_distribution<std::size_t> length(64, 76);
    std::string bytes;
    addLine(bytes, "30 a minute");
    addLine(bytes, "id");
    for (int f = 0; f < kBenchFrames; ++f) {
        addLine(bytes, textLine(gen, length(gen)));
        addLine(bytes, textLine(gen, length(gen)));
        addLine(bytes, "ans");
        for (int k = 0; k < kAnswerLines; ++k) addLine(bytes, textLine(gen, length(gen)));
        addLine(bytes, "id");
    }
    unitPath_ = module + "/" + kBenchUnit + ".enc";
    writeFile(unitPath_, bytes);
    unitBytes_ = bytes.size();

    makeFolder(data_ / "data");
    writeFile(data_ / "data/user.txt", "Learner\r\n 5 \r\n");
    // Every second frame, in a shuffled order of removal.
    std::vector<int> removed(kBenchRemoved);
    // i = 0 gives 1 and i = 749 gives 1499, the last frame; no index occurs twice.
    for (int i = 0; i < kBenchRemoved; ++i) removed[static_cast<std::size_t>(i)] = 2 * i + 1;
    std::shuffle(removed.begin(), removed.end(), gen);
    std::string list;
    for (int index : removed) list += fileNumber(index) + "\r\n";
    removalPath_ = data_ / (std::string("data/") + kBenchModule + kBenchUnit + ".skp");
    writeFile(removalPath_, list);
}

const BenchContent& benchContent() {
    // Built at the first call; a world given its folders explicitly never gets here.
    static const BenchContent content;
    return content;
}

BenchWorld::BenchWorld() : BenchWorld(benchContent().contentFolder(), benchContent().dataFolder()) {}

BenchWorld::BenchWorld(const std::string& contentFolder, const std::string& dataFolder) : PlainWorld(kBenchKey) {
    m.s.contentfolder = contentFolder;
    m.s.datafolder = dataFolder;
    m.s.encrypted = true;
    m.s.unitext = ".enc";
    m.s.modulenames[0] = kBenchModule;
    m.s.modulenum = 0;
    m.s.unitnames[0] = kBenchUnit;
    m.s.unitnum = 0;
}

// Draws one key per frame, then sorts the indices and leaves the keys in place, so key[a] remains
// frame a's key during the sort. Keys 0.2, 0.9, 0.2 give the order 1, 0, 2. Entries from
// framecount on are not touched.
void orderByFallingKey(DrillState& d, Random& random) {
    const auto n = static_cast<std::size_t>(d.framecount);
    std::vector<float> key(n);
    for (std::size_t i = 0; i < n; ++i) {
        key[i] = random.next();
        d.order[i] = static_cast<std::int16_t>(i);
    }
    std::stable_sort(d.order.begin(), d.order.begin() + static_cast<std::ptrdiff_t>(n),
                     [&](std::int16_t a, std::int16_t b) {
                         return key[static_cast<std::size_t>(a)] > key[static_cast<std::size_t>(b)];
                     });
}
