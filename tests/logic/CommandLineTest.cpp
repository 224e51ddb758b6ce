/*
 * Checks how the program reads its command line and environment before it starts: whether the
 * arguments ask for help or the version, which text they form as a content folder, and whether
 * windows can be shown. The functions take arguments and a variable lookup as parameters, so the
 * cases run as plain tables without touching the real environment.
 */
#include <gtest/gtest.h>

#include "core/CommandLine.h"
#include "core/Version.h"

TEST(CommandLine, OnlyAnOptionAloneIsAnOption) {
    struct Case {
        std::vector<std::string> args;
        InfoOption expected;
    };
    const Case cases[] = {
        {{}, InfoOption::None},
        {{"--help"}, InfoOption::Help},
        {{"-h"}, InfoOption::Help},
        {{"--version"}, InfoOption::Version},
        {{"./--help"}, InfoOption::None},         // a folder of that name
        {{"--help", "me"}, InfoOption::None},     // "--help me" is a folder name with a blank
        {{"My", "--version"}, InfoOption::None},  // so is "My --version"
        {{"--HELP"}, InfoOption::None},
        {{"sample/plain"}, InfoOption::None},
    };
    for (const Case& c : cases) {
        std::string joined;
        // Brackets show where arguments end, so a failure tells {"--help", "me"} from the single
        // argument "--help me".
        for (const std::string& a : c.args) joined += "[" + a + "]";
        EXPECT_EQ(infoOption(c.args), c.expected) << joined;
    }
}

TEST(CommandLine, VersionIsTheProjectsAndUsageNamesWhatTheUserNeeds) {
    EXPECT_EQ(versionText(), std::string("vantaro ") + kVantaroVersion + "\n");
    const std::string usage = usageText();
    for (const char* part :
         {"Usage: vantaro [CONTENT FOLDER]", "VANTARO_CIPHER_KEY", "\"data\"", "./-name", "sample content installed"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// Bytes pass through unchanged, even the lone EB that is not valid UTF-8, since a folder name on
// disk may hold such bytes. The program's own name, argv[0], is left out.
TEST(CommandLine, TheTextIsTheArgumentsBytesJoinedByBlanks) {
    std::string a0 = "vantaro", a1 = "Le\xC3\xA7ons", a2 = "d'\xC3\xA9t\xC3\xA9", a3 = "Zo\xEB";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    EXPECT_EQ(commandLineText(4, argv), "Le\xC3\xA7ons d'\xC3\xA9t\xC3\xA9 Zo\xEB");
    EXPECT_EQ(commandLineText(1, argv), "");
}

// An empty variable counts as unset. xcb needs DISPLAY and names starting with wayland need
// WAYLAND_DISPLAY, so ":1" doesn't help "wayland". In a list such as "wayland;xcb" one usable
// entry is enough, and what follows a colon, as in "xcb:nograb", doesn't change the need.
// offscreen and minimal need neither variable, whether chosen by variable or, as shown for
// offscreen, by -platform.
TEST(CommandLine, TheWindowsNeedADisplayUnlessAPlatformWithoutOneIsChosen) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* platform;
        std::vector<std::string> args;
        bool available;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, {}, false},
        {"", "", "", {}, false},
        {":0", nullptr, nullptr, {}, true},
        {nullptr, "wayland-0", nullptr, {}, true},
        {nullptr, nullptr, "offscreen", {}, true},
        {nullptr, nullptr, "minimal", {}, true},
        {nullptr, nullptr, "xcb", {}, false},
        {":1", nullptr, "xcb", {}, true},
        {":1", nullptr, "wayland", {}, false},
        {nullptr, "wayland-0", "wayland-egl", {}, true},
        {":1", nullptr, "wayland;xcb", {}, true},
        {nullptr, nullptr, "xcb:nograb", {}, false},
        {nullptr, nullptr, "offscreen:fontengine=freetype", {}, true},
        {nullptr, nullptr, nullptr, {"-platform", "offscreen"}, true},
        {nullptr, nullptr, nullptr, {"lessons"}, false},
    };
    for (const Case& c : cases) {
        // Stands in for the environment; a null result means the variable is not set.
        auto variable = [&](const char* name) -> const char* {
            if (std::string(name) == "DISPLAY") return c.display;
            if (std::string(name) == "WAYLAND_DISPLAY") return c.wayland;
            if (std::string(name) == "QT_QPA_PLATFORM") return c.platform;
            return nullptr;
        };
        EXPECT_EQ(displayAvailable(c.args, variable), c.available)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.platform ? c.platform : "-");
    }
}
