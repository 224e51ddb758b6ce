#include "core/CommandLine.h"

#include "core/Version.h"

InfoOption infoOption(const std::vector<std::string>& args) {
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
