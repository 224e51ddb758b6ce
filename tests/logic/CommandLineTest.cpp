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
