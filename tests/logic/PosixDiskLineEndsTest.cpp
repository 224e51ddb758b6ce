#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/testing/TempFolder.h"

namespace {

using Reader = std::function<std::vector<std::string>(PosixDisk&, const std::string&)>;

std::vector<std::string> byReadLine(PosixDisk& disk, const std::string& path) {
    int f = disk.open(path, OpenMode::Input);
    std::vector<std::string> lines;
    while (!disk.atEnd(f)) lines.push_back(disk.readLine(f));
    disk.close(f);
    return lines;
}

// The reader of a unit file: views into the buffer, a scratch string for what straddles it.
std::vector<std::string> byNextLine(PosixDisk& disk, const std::string& path) {
    int f = disk.open(path, OpenMode::Input);
    std::vector<std::string> lines;
    std::string scratch;
    std::string_view line;
    while (disk.nextLine(f, scratch, line)) lines.emplace_back(line);
    EXPECT_TRUE(disk.atEnd(f));
    disk.close(f);
    return lines;
}

class PosixDiskLineEnds : public ::testing::TestWithParam<Reader> {
protected:
    std::vector<std::string> readAll(PosixDisk& disk, const std::string& path) { return GetParam()(disk, path); }
};

}  // namespace

// Every line length from 0 to 40 with each of the three line ends, so that ends fall at every
// place of a sixteen-byte step and lines straddle the steps.
TEST_P(PosixDiskLineEnds, EveryLengthWithEveryLineEnd) {
    TempFolder dir;
    PosixDisk disk;
    std::string bytes;
    std::vector<std::string> expected;
    // A lone CR is always followed by a line that is not empty, or it would pair with an LF.
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (int length = 0; length <= 40; ++length)
        for (const char* end : ends) {
            std::string line;
            for (int i = 0; i < length; ++i) line.push_back(static_cast<char>('a' + (i + length) % 26));
            bytes += line + end;
            expected.push_back(line);
        }
    writeFile(dir / "f.txt", bytes + "tail");
    expected.push_back("tail");
    EXPECT_EQ(readAll(disk, dir / "f.txt"), expected);
}

// A CR LF whose two bytes arrive in two reads is one line end; so are ends right at a read's edge.
TEST_P(PosixDiskLineEnds, LineEndsAcrossTheReadAheadEdge) {
    TempFolder dir;
    PosixDisk disk;
    for (std::size_t edge : {std::size_t{64} * 1024, std::size_t{256} * 1024, std::size_t{1024} * 1024}) {
        for (std::size_t before : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
            std::string first(edge - 1 - before, 'x');
            std::string bytes = first + "\r\n" + "second\r\n" + std::string(300000, 'y') + "\r\nlast";
            writeFile(dir / "f.txt", bytes);
            auto lines = readAll(disk, dir / "f.txt");
            ASSERT_EQ(lines.size(), 4u) << edge << " " << before;
            EXPECT_EQ(lines[0], first);
            EXPECT_EQ(lines[1], "second");
            EXPECT_EQ(lines[2], std::string(300000, 'y'));
            EXPECT_EQ(lines[3], "last");
        }
    }
}

// Numbers read after lines, and lines after numbers, share the one read-ahead buffer.
TEST(PosixDiskLineEnds, NumbersAndLinesFromOneLargeFile) {
    TempFolder dir;
    PosixDisk disk;
    std::string bytes;
    for (int i = 0; i < 60000; ++i) bytes += " " + std::to_string(i) + " \r\n";
    writeFile(dir / "n.skp", bytes + "text line\r\n");
    int f = disk.open(dir / "n.skp", OpenMode::Input);
    for (int i = 0; i < 60000; ++i) ASSERT_EQ(disk.readNumber(f), i);
    EXPECT_EQ(disk.readLine(f), "text line");
    EXPECT_TRUE(disk.atEnd(f));
    disk.close(f);
}

// The two ways of reading lines share the buffer and the place in it.
TEST(PosixDiskNextLine, MixesWithReadLineAndReadNumber) {
    TempFolder dir;
    PosixDisk disk;
    writeFile(dir / "m.txt", "one\r\n12, 13\r\nthree\rfour\n\r\nsix");
    int f = disk.open(dir / "m.txt", OpenMode::Input);
    std::string scratch;
    std::string_view line;
    ASSERT_TRUE(disk.nextLine(f, scratch, line));
    EXPECT_EQ(line, "one");
    EXPECT_EQ(disk.readNumber(f), 12);
    EXPECT_EQ(disk.readNumber(f), 13);
    ASSERT_TRUE(disk.nextLine(f, scratch, line));
    EXPECT_EQ(line, "three");
    EXPECT_EQ(disk.readLine(f), "four");
    ASSERT_TRUE(disk.nextLine(f, scratch, line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(disk.nextLine(f, scratch, line));
    EXPECT_EQ(line, "six");
    EXPECT_FALSE(disk.nextLine(f, scratch, line));
    disk.close(f);
}

TEST(PosixDiskNextLine, RefusesAFileOpenForWriting) {
    TempFolder dir;
    PosixDisk disk;
    int f = disk.open(dir / "w.txt", OpenMode::Output);
    std::string scratch;
    std::string_view line;
    try {
        disk.nextLine(f, scratch, line);
        ADD_FAILURE() << "a file open for writing gave a line";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), 54);
    }
    disk.close(f);
}

INSTANTIATE_TEST_SUITE_P(Readers, PosixDiskLineEnds, ::testing::Values(Reader(byReadLine), Reader(byNextLine)),
                         [](const auto& reader) { return reader.index == 0 ? "ReadLine" : "NextLine"; });

namespace {

// Each line end counted as the kind it is, by both ways of reading lines, also where CR LF
// straddles the read-ahead edge; the content window keeps a file's LF ends by them.
TEST(PosixDiskLineEndsRead, TheLineEndsReadAreCountedByKind) {
    TempFolder dir;
    PosixDisk disk;
    for (const bool views : {false, true}) {
        for (std::size_t pad : {std::size_t{0}, std::size_t{65534}, std::size_t{65535}, std::size_t{65536}}) {
            SCOPED_TRACE(std::to_string(pad) + (views ? " nextLine" : " readLine"));
            writeFile(dir / "e.txt", std::string(pad, 'x') + "\r\na\nb\rc\r\nd\n\ne");
            const int f = disk.open(dir / "e.txt", OpenMode::Input);
            std::string scratch;
            std::string_view line;
            std::size_t lines = 0;
            if (views) {
                while (disk.nextLine(f, scratch, line)) ++lines;
            } else {
                for (; !disk.atEnd(f); ++lines) disk.readLine(f);
            }
            const LineEndsRead ends = disk.lineEndsRead(f);
            disk.close(f);
            EXPECT_EQ(lines, 7u);
            EXPECT_EQ(ends.crlf, 2u);
            EXPECT_EQ(ends.lf, 3u);
            EXPECT_EQ(ends.cr, 1u);
        }
    }
}

TEST(PosixDiskLineEndsWritten, OutputLfEndsEachLineWithLfAloneAndOutputWithCrLf) {
    TempFolder dir;
    PosixDisk disk;
    for (const auto& [mode, bytes] :
         {std::pair{OpenMode::OutputLf, "one\ntwo\n"}, std::pair{OpenMode::Output, "one\r\ntwo\r\n"}}) {
        const int f = disk.open(dir / "w.txt", mode);
        disk.writeLine(f, "one");
        disk.writeLine(f, "two");
        disk.close(f);
        EXPECT_EQ(readFile(dir / "w.txt"), bytes);
    }
}

}  // namespace
