// The chart's reader of a content folder: modules.txt, each module's unit list and a unit's aim,
// plain and enciphered, made of the fuzzer's bytes. Never a crash; every module line is a
// module, by its text as the text rule reads the whole list; an aim is a number or nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/logic/Content.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextCode.h"

namespace {

bool usableName(const std::string& name) {
    // The length 2 keeps the zero byte in the set of refused characters; without it the literal
    // would end at the slash. An empty name, "." or ".." would point at a folder instead of a new
    // entry.
    return !name.empty() && name.size() < 100 && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void put(const std::string& path, const std::string& bytes) {
    // writeInput adds the fuzz folder itself, so that prefix and its slash are cut off first,
    // leaving for example "content/modules.txt".
    writeInput(path.substr(fuzzFolder().size() + 1), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string folder = fuzzFolder() + "/content";
    std::error_code ignored;
    // The fuzz folder outlives a single input, so files of the previous one are removed; otherwise
    // a result would depend on the order of runs.
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);

    const std::string modules = input.ConsumeRandomLengthString(2048);
    put(folder + "/modules.txt", modules);
    auto lines = linesOf(reinterpret_cast<const std::uint8_t*>(modules.data()), modules.size());
    if (!lines.empty()) lines[0] = std::string(withoutByteOrderMark(lines[0]));
    TextRule rule;
    for (const auto& line : lines) rule.see(line);
    bool encrypted = false;
    // The switch may stand on any line, so the extension is known only after the whole list is
    // scanned, before a unit list is written.
    for (const auto& line : lines) encrypted = encrypted || upper(line) == "ENCRYPT";
    const std::string ext = encrypted ? ".enc" : ".txt";
    int made = 0;
    for (const auto& module : lines) {
        // Skipping only limits which modules get files. The skipped lines stay in the list and are
        // still expected as modules below.
        if (made == 3 || !usableName(module) || upper(module) == "ENCRYPT") continue;
        // An existing folder gives false too, so a repeated module name neither rewrites its files
        // nor uses up one of the three places.
        if (!std::filesystem::create_directory(folder + "/" + module, ignored)) continue;
        ++made;
        const std::string units = input.ConsumeRandomLengthString(1024);
        put(folder + "/" + module + "/units" + ext, units);
        for (const auto& unit : linesOf(reinterpret_cast<const std::uint8_t*>(units.data()), units.size()))
            if (usableName(unit)) {
                put(folder + "/" + module + "/" + unit + ext, input.ConsumeRandomLengthString(256));
                // One unit file per module is enough; the other units listed lead aimOf to files
                // that were not made.
                break;
            }
    }

    chart::ContentInfo info = chart::readContent(folder, "VTR");
    require(info.problem.empty(), "modules.txt is read");
    require(info.encrypted == encrypted, "the switch line enciphers the content");
    for (const auto& line : lines)
        if (upper(line) != "ENCRYPT")
            require(info.known.unitsOf.count(decodeText(line, rule.code())) == 1, "every module line is a module");
    for (const auto& [module, units] : info.known.unitsOf)
        for (const auto& unit : units) {
            auto aim = chart::aimOf(info, module, unit, "VTR");
            require(!aim || std::isfinite(*aim), "an aim is a number or nothing");
        }
    return 0;
}
