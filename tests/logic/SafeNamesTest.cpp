#include "files/SafeNames.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/ContentPaths.h"
#include "platform/ProgramError.h"
#include "tests/support/TestWorld.h"

// The one check every reader and screen makes before a content name goes into a path: a bad
// module name names modules.txt, a bad unit name the module's unit list; the module comes first.
TEST(SafeNames, TheOneCheckNamesTheListABadNameCameFrom) {
    struct Case {
        std::string module;
        std::optional<std::string> unit;  // checked only when given
        const char* file;                 // the list named, or none
        const char* what;
    };
    const std::string nul("a\0b", 3);
    const Case cases[] = {
        {"Grammar", std::nullopt, "", ""},
        {"Grammar", "Commas", "", ""},
        {"Grammar..", "..Commas", "", ""},
        {"..", std::nullopt, "/c/modules.txt",
         "The module name \"..\" cannot be used: it would lead outside its folder."},
        {"a/b", "Commas", "/c/modules.txt",
         "The module name \"a/b\" cannot be used: it would lead outside its folder."},
        {".", ".", "/c/modules.txt", "The module name \".\" cannot be used: it would lead outside its folder."},
        {"Grammar", ".", "/c/Grammar/units.txt",
         "The unit name \".\" cannot be used: it would lead outside its folder."},
        {"Grammar", "x/y", "/c/Grammar/units.txt",
         "The unit name \"x/y\" cannot be used: it would lead outside its folder."},
        {"Grammar", nul, "/c/Grammar/units.txt",
         "The unit name \"a\\0b\" cannot be used: it would lead outside its folder."},
        // A unit named as the unit list would read the list as its unit file.
        {"Grammar", "units", "/c/Grammar/units.txt",
         "The unit name \"units\" cannot be used: its unit file would be units.txt, the unit list itself."},
        {"Grammar", "Units", "", ""},
        {"Grammar", "units.txt", "", ""},
        {"units", "Commas", "", ""},
        {"units", std::nullopt, "", ""},
    };
    PlainWorld w;
    w.m.s.contentfolder = "/c";
    w.m.s.unitext = ".txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module + " / " + c.unit.value_or("(no unit)"));
        w.m.s.modulenames[3] = c.module;
        w.m.s.unitnames[5] = c.unit.value_or("");
        std::string file, what;
        try {
            requireSafeNames(w.m, 3, c.unit ? std::optional<int>(5) : std::nullopt);
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.isContentError());
            file = e.file();
            what = e.description();
        }
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(what, c.what);
    }
    // In enciphered content the list is units.enc, and so would the unit file be.
    w.m.s.unitext = ".enc";
    w.m.s.modulenames[3] = "Grammar";
    w.m.s.unitnames[5] = "units";
    try {
        requireSafeNames(w.m, 3, 5);
        ADD_FAILURE() << "the unit units was taken";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.file(), "/c/Grammar/units.enc");
        EXPECT_EQ(e.description(),
                  "The unit name \"units\" cannot be used: its unit file would be units.enc, the unit list itself.");
    }
    // An index outside the tables is error 9, never a wrap.
    try {
        requireSafeNames(w.m, 24);
        ADD_FAILURE() << "module 24 was checked";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), errnum::SubscriptOutOfRange);
    }
}
