#pragma once
#include <string>
#include <vector>

class Disk;

// The command line of the cipher tool: encrypt|decrypt [--key KEY] INPUT OUTPUT (arguments after
// the program name), or --help or --version alone. The key is the setting given when --key is
// absent. Returns the exit code; message receives what to tell the user (empty on success).
int runCipherTool(const std::vector<std::string>& arguments, Disk& disk, const std::string& settingKey,
                  std::string& message);

inline constexpr const char* kCipherToolUsage =
    "usage: vantaro-cipher encrypt|decrypt [--key KEY] INPUT OUTPUT\n"
    "       vantaro-cipher --help | --version";
