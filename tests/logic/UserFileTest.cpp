/*
 * Drives readStoredLimit and rewriteUserFile over tables of file contents, and compares the limit
 * read, the bytes left behind and the error thrown with what each row expects. Both tests work on
 * data/user.txt in a temporary folder, and the fixture turns a thrown ProgramError into text, so
 * that one string comparison covers success and failure alike. The rows of a table share one
 * folder and one Module1, so every round first removes the file the previous one left.
 */
#include "core/UserData.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ProgramError.h"
#include "tests/support/TestWorld.h"

namespace {

struct UserFileTest : ::testing::Test, TestWorld {
    void SetUp() override {
        makeFolder(dir / "data");
        // The slash at the end matters: the program's user file must come out as the very string
        // path() gives, because errorOf compares the two.
        m.s.datafolder = dir.path() + "/";
    }
    std::string path() const { return dir / "data/user.txt"; }
    // The error an action throws, as "line N: what", or nothing.
    template <typename Action>
    std::optional<std::string> errorOf(Action action) {
        try {
            action();
        } catch (const ProgramError& e) {
            // An error about content must name the user file; one with only a number must name no
            // file.
            EXPECT_EQ(e.file(), e.isContentError() ? path() : "");
            return e.isContentError() ? "line " + std::to_string(e.line()) + ": " + e.description()
                                      : "error " + std::to_string(e.number());
        }
        return std::nullopt;
    }
};

}  // namespace

TEST_F(UserFileTest, TheStoredLimitIsLineTwoInMinutesAndInSeconds) {
    struct Case {
        const char* bytes;  // the file; none when null
        double minutes, seconds;
        const char* error;  // what reading it throws, if anything
    };
    const Case cases[] = {
        {"Ann\r\n 15 \r\n", 15, 900, nullptr},
        {"Ann\r\n 1.5 \r\n", 1.5, 90, nullptr},
        {"Ann\r\n .5 \r\n", .5, 30, nullptr},
        {"Ann\r\n-1 \r\n", -1, -1, nullptr},
        {"Ann\r\nlots\r\n", 0, 0, nullptr},
        {"Ann\n 5 \n", 5, 300, nullptr},
        {nullptr, 0, 0, "line 0: The user file does not exist."},
        {"", 0, 0, "line 1: The user file is empty."},
        {"Ann\r\n", 0, 0, "line 2: The user file has no line 2 with the last time limit."},
        {"Ann\r\n1e999\r\n", 0, 0, "line 2: The time limit is too large a number."},
        {"Ann\r\n1e307\r\n", 0, 0, "error 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes ? c.bytes : "no file");
        // The result is ignored, since in the first round there is nothing to remove.
        std::remove(path().c_str());
        if (c.bytes) writeFile(path(), c.bytes);
        StoredLimit limit;
        auto error = errorOf([&] { limit = readStoredLimit(m); });
        EXPECT_EQ(error.value_or(""), c.error ? c.error : "");
        // After an error the assignment in the lambda never happened, so limit holds nothing to
        // compare.
        if (c.error) continue;
        EXPECT_EQ(limit.minutes, c.minutes);
        EXPECT_EQ(limit.seconds, c.seconds);
    }
}

// A unit start keeps line 1 byte for byte and writes the current limit; a file it cannot read
// is left as it is, and no half-written file stays behind.
TEST_F(UserFileTest, ARewriteKeepsTheNameAndWritesTheLimit) {
    struct Case {
        const char* before;  // none when null
        double timelimit;
        const char* after;  // the file afterwards
        const char* error;
    };
    // Seconds go back to minutes: 90 becomes 1.5 and 30 becomes .5. A minus sign takes the place
    // of the leading blank. The bytes E9 and E8 are not valid UTF-8 here, so a rewrite that
    // decoded the name could not keep them. "Ann" without a line end gains one.
    const Case cases[] = {
        {"Ann Lee, \xE9l\xE8ve\r\n 15 \r\n", 300, "Ann Lee, \xE9l\xE8ve\r\n 5 \r\n", nullptr},
        {"Ann\r\n 5 \r\n", -1, "Ann\r\n-1 \r\n", nullptr},
        {"Ann\r\n-1 \r\n", 90, "Ann\r\n 1.5 \r\n", nullptr},
        {"Ann", 30, "Ann\r\n .5 \r\n", nullptr},
        {"", 300, "", "line 1: The user file is empty."},
        {nullptr, 300, nullptr, "line 0: The user file does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "no file");
        std::remove(path().c_str());
        if (c.before) writeFile(path(), c.before);
        m.s.timelimit = c.timelimit;
        // finish() belongs inside the action, so that an error from either step is caught.
        auto error = errorOf([&] { rewriteUserFile(m).finish(); });
        EXPECT_EQ(error.value_or(""), c.error ? c.error : "");
        if (c.after) EXPECT_EQ(readFile(path()), c.after);
        else EXPECT_FALSE(pathExists(path()));
        EXPECT_FALSE(pathExists(path() + ".new"));
    }
}
