// Reading lines and numbers of any file: whole lines without line ends, errors only of the
// documented numbers, and never a crash or a hang.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = writeInput("lines.txt", data, size);
    PosixDisk disk;
    int file = disk.open(path, OpenMode::Input);
    std::size_t bytes = 0;
    int lines = 0;
    while (!disk.atEnd(file)) {
        std::string line = disk.readLine(file);
        require(line.find('\r') == std::string::npos && line.find('\n') == std::string::npos,
                "a line holds no line end");
        bytes += line.size();
        require(++lines <= static_cast<int>(size), "each line uses at least one byte");
    }
    require(bytes <= size, "lines hold no more than the file");
    disk.close(file);

    file = disk.open(path, OpenMode::Input);
    int numbers = 0;
    try {
        while (!disk.atEnd(file)) {
            disk.readNumber(file);
            require(++numbers <= static_cast<int>(size), "each number uses at least one byte");
        }
    } catch (const ProgramError& e) {
        require(e.number() == 13 || e.number() == 62 || e.number() == 6, "only mismatch, end or overflow");
    }
    disk.closeAll();
    return 0;
}
