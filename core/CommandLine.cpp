/*
 * Reads the program's own command line and decides whether windows can be opened. infoOption picks
 * out the options that only print a text, which usageText and versionText supply, and
 * commandLineText makes one text of the arguments. displayAvailable looks at the arguments and
 * then at the environment, through the function it is given, so it touches no global state itself.
 */
#include "core/CommandLine.h"

#include <string_view>

#include "core/Version.h"

InfoOption infoOption(const std::vector<std::string>& args) {
    // With two or more arguments even "--help" is no option, so "--help x" gives None.
    if (args.size() != 1) return InfoOption::None;
    if (args[0] == "--help" || args[0] == "-h") return InfoOption::Help;
    if (args[0] == "--version") return InfoOption::Version;
    return InfoOption::None;
}

std::string usageText() {
    return "Usage: vantaro [CONTENT FOLDER]\n"
           "       vantaro --help | --version\n"
           "\n"
           "Vantaro drills the frames of the content folder given: its modules.txt, a folder\n"
           "per module with the unit list and the unit files. Without a folder it reads the\n"
           "content beside the program, or, where there is none (as for the installed program),\n"
           "the sample content installed with it. A folder whose name starts with \"-\" is given\n"
           "as ./-name.\n"
           "\n"
           "At every start Vantaro asks where to store the learner's data; everything it writes\n"
           "goes into the folder \"data\" inside the folder chosen there.\n"
           "\n"
           "Enciphered content and the enciphered record log use the cipher key \"VTR\", or the\n"
           "key in the environment variable VANTARO_CIPHER_KEY when it is set.\n"
           "\n"
           "  -h, --help   show this text and end\n"
           "  --version    show the version and end\n";
}

std::string versionText() { return std::string("vantaro ") + kVantaroVersion + "\n"; }

std::string commandLineText(int argc, char** argv) {
    std::string text;
    // Index 0 is the program's name. Joining lets a folder name with a single blank work unquoted:
    // "my" and "folder" become "my folder". With no arguments the text is empty.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

namespace {
// A variable set to the empty text counts as not set.
bool isSet(const char* value) { return value && *value; }

// One entry of QT_QPA_PLATFORM ("xcb", "wayland-egl", "offscreen:fontengine=freetype").
bool platformAvailable(std::string_view platform, const std::function<const char*(const char*)>& variable) {
    // Drops the options after the colon, so "offscreen:fontengine=freetype" is compared as
    // "offscreen". Without a colon, find gives npos and substr keeps the whole entry.
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb") return isSet(variable("DISPLAY"));
    // Compares the first seven characters, so "wayland-egl" also needs WAYLAND_DISPLAY.
    if (platform.substr(0, 7) == "wayland") return isSet(variable("WAYLAND_DISPLAY"));
    return !platform.empty();  // offscreen, minimal, vnc, eglfs and the like need no display
}
}  // namespace

bool displayAvailable(const std::vector<std::string>& args, const std::function<const char*(const char*)>& variable) {
    // Qt's own -platform option chooses for itself.
    for (const std::string& arg : args)
        if (arg == "-platform" || arg == "--platform") return true;
    const char* chosen = variable("QT_QPA_PLATFORM");
    if (!isSet(chosen)) return isSet(variable("DISPLAY")) || isSet(variable("WAYLAND_DISPLAY"));
    // A list ("wayland;xcb") is tried in order: any one that works will do.
    std::string_view list(chosen);
    // For "wayland;xcb", of 11 characters, the entries start at 0 and 8; then start becomes 12 and
    // the loop ends. An empty entry, as after a trailing semicolon, counts as unavailable.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        if (platformAvailable(list.substr(start, end - start), variable)) return true;
        start = end + 1;
    }
    return false;
}
