// vantaro-content: the teachers' content tool. Checks a content folder as the drill program reads
// it, makes units from question and answer tables and back, and enciphers or deciphers a folder.
#include <cstdio>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/PosixDisk.h"
#include "tools/content/ContentTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int code = 0;
    ToolOutput output;
    {
        PosixDisk disk;  // its end drops a replacement that a failure left half written
        code = runContentTool(arguments, disk, cipherKeySetting(), output);
    }
    std::fwrite(output.out.data(), 1, output.out.size(), stdout);
    std::fwrite(output.err.data(), 1, output.err.size(), stderr);
    return code;
}
