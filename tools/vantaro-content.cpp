// vantaro-content: the teachers' content tool. Checks a content folder as the drill program reads
// it, makes units from question and answer tables and back, and enciphers or deciphers a folder;
// with no command, or with edit, it opens the content window.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/PosixDisk.h"
#include "tools/content/ContentTool.h"
#ifdef VANTARO_CONTENT_WINDOW
#include "tools/content/window/RunWindow.h"
#endif

namespace {

#ifdef VANTARO_CONTENT_WINDOW
// A window needs a display; in a terminal without one the tool says how it is used instead.
bool canShowWindow() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#ifdef VANTARO_CONTENT_WINDOW
    const bool edit = !arguments.empty() && arguments[0] == "edit" && arguments.size() <= 2;
    if ((arguments.empty() || edit) && canShowWindow())
        return runContentWindow(argc, argv, edit && arguments.size() == 2 ? arguments[1] : std::string(),
                                cipherKeySetting());
#endif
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
