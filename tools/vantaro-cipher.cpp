// vantaro-cipher: enciphers or deciphers content files line by line with the program's cipher.
#include <cstdio>
#include <string>
#include <vector>

#include "core/CipherTool.h"
#include "core/Settings.h"
#include "platform/PosixDisk.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    PosixDisk disk;
    std::string message;
    int code = runCipherTool(arguments, disk, cipherKeySetting(), message);
    if (!message.empty()) std::fprintf(code == 0 ? stdout : stderr, "%s\n", message.c_str());
    return code;
}
