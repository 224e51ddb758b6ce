// The content check on a module's speech.txt: a locale name no voice can have is told, and the
// file is no stray unit file.
#include <gtest/gtest.h>

#include <string>

#include "platform/PosixDisk.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "tools/content/ContentCheck.h"
#include "tools/content/LocaleName.h"

namespace {

std::string checked(const char* speech, const FaultyDisk::Fault* fault = nullptr) {
    TempFolder dir;
    const std::string folder = dir / "content";
    makeFolder(folder);
    makeFolder(folder + "/Mots");
    writeFile(folder + "/modules.txt", "Mots\r\n");
    writeFile(folder + "/Mots/units.txt", "Un\r\n");
    writeFile(folder + "/Mots/Un.txt", "5\r\nid\r\nLe chat\r\nans\r\nthe cat\r\nid\r\n");
    if (speech) writeFile(folder + "/Mots/speech.txt", speech);
    PosixDisk real;
    FaultyDisk disk(real);
    if (fault) disk.fail(*fault);
    std::string report = reportText(checkContent(disk, "VTR", folder));
    for (std::size_t at; (at = report.find(folder)) != std::string::npos;) report.replace(at, folder.size(), "{}");
    return report;
}

}  // namespace

TEST(SpeechCheck, AKnownLocaleOrNoFileIsNoProblem) {
    const std::string clean = "1 module, 1 unit, 1 frame, 0 errors, 0 warnings\n";
    EXPECT_EQ(checked(nullptr), clean);
    const std::string withMark = std::string("\xEF\xBB\xBF") + "en_GB\r\n";  // a byte order mark first
    for (const char* name : {"fr_FR\r\n", "fr\r\n", " de_DE \r\n", "pt_BR\n", withMark.c_str()})
        EXPECT_EQ(checked(name), clean) << name;
}

TEST(SpeechCheck, AnUnknownNameIsToldAtItsLine) {
    struct Case {
        const char* bytes;
        const char* warning;
    };
    const Case cases[] = {
        {"xx_YY\r\n", "The locale name \"xx_YY\" is unknown"},   {"fr_XX\r\n", "The locale name \"fr_XX\" is unknown"},
        {"french\r\n", "The locale name \"french\" is unknown"}, {"fr-FR\r\n", "The locale name \"fr-FR\" is unknown"},
        {"FR_fr\r\n", "The locale name \"FR_fr\" is unknown"},   {"\r\n", "The file names no locale"},
    };
    for (const Case& c : cases) {
        const std::string report = checked(c.bytes);
        EXPECT_EQ(report.rfind(std::string("{}/Mots/speech.txt:1: warning: ") + c.warning, 0), 0u) << report;
        EXPECT_NE(report.find("0 errors, 1 warning\n"), std::string::npos) << report;
    }
}

TEST(SpeechCheck, LocaleNames) {
    for (const char* known : {"fr_FR", "fr", "en_US", "de_CH", "ja_JP", "pt_BR"})
        EXPECT_TRUE(knownLocaleName(known)) << known;
    for (const char* unknown : {"", "C", "xx", "fr_", "_FR", "fr_FRA", "fr_fr", "fr FR", "zz_ZZ", "fr_FR.UTF-8"})
        EXPECT_FALSE(knownLocaleName(unknown)) << unknown;
}

TEST(SpeechCheck, AFileThatCannotBeReadIsToldAndTheRestIsChecked) {
    const FaultyDisk::Fault unreadable{DiskOp::Open, "speech.txt", 0, 70, -1};
    const std::string report = checked("fr_FR\r\n", &unreadable);
    EXPECT_EQ(report.rfind("{}/Mots/speech.txt: warning: The file cannot be read: ", 0), 0u) << report;
    EXPECT_NE(report.find("1 module, 1 unit, 1 frame, 0 errors, 1 warning\n"), std::string::npos) << report;
}
