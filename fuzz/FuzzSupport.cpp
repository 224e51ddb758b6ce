/*
 * Gives the fuzz targets a shared ground: one temporary folder per process, made on first use,
 * files of fuzz bytes written into it, a line splitter to compare readers against, and a check
 * that aborts. FuzzWorld sets its program state on the same folder, so what writeInput puts there
 * is what that state's paths reach.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

std::string madeFolder;

// libFuzzer ends a run with exit(): the folder goes with it. A crash keeps it for a look.
void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(madeFolder, ignored);
}

}  // namespace

std::string fuzzFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/vantaro-fuzz-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        // mkdtemp writes the final name over the X's in place, so it needs a writable buffer with
        // a closing zero.
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) std::abort();
        madeFolder = buffer.data();
        // Registered after madeFolder exists, so at exit the handler runs before that string is
        // destroyed.
        std::atexit(removeFolder);
        return madeFolder;
    }();
    return folder;
}

std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::string path = fuzzFolder() + "/" + name;
    // The stream closes when the function returns, so the bytes are written out before the caller
    // opens the path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::vector<std::string> linesOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (std::size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\r' || c == '\n') {
            // CR LF counts as one end: "a", CR, LF, CR, "b" gives three lines, "a", an empty one
            // and "b".
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            pending = false;
        } else {
            line.push_back(c);
            pending = true;
        }
    }
    // Input ending in a line end adds no empty last line.
    if (pending) lines.push_back(line);
    return lines;
}

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

#include <sys/stat.h>

#include "fuzz/FuzzWorld.h"

FuzzWorld::FuzzWorld() {
    std::string base = fuzzFolder();
    ::mkdir((base + "/data").c_str(), 0755);
    ::mkdir((base + "/M").c_str(), 0755);
    m.s.datafolder = base + "/";
    m.s.contentfolder = base;
    m.s.modulenames[0] = "M";
    m.s.unitnames[0] = "U";
    m.s.modulenum = 0;
    m.s.unitnum = 0;
    m.s.unitext = ".txt";
}
