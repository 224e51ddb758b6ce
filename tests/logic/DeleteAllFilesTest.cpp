/*
 * Checks what is left after the data folder is emptied, first by calling the disk directly and
 * then through init() with the learner's choices scripted. Each test puts files, subfolders or
 * symbolic links in place, lets the deletion run or be refused, and then looks at both the data
 * folder and the folder the links lead to. The answers must be queued before init() is called,
 * because the boxes use them up as they appear.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "IdentificationFixture.h"

// Overwriting another learner's data deletes the plain files directly inside data and nothing
// else: no subfolder, no link, nothing a link points to.
namespace {
class DeleteAllFilesTest : public InitTest {
public:
    // A separate temporary folder for the link targets: a deletion that followed a link would show
    // up here as a lost file.
    TempFolder outside;

    void SetUp() override {
        InitTest::SetUp();
        writeFile(outside / "precious.txt", "keep");
        makeFolder(outside / "folder");
        writeFile(outside / "folder/also.txt", "also");
    }
    bool isLink(const std::string& path) const {
        // lstat looks at the link itself. stat would follow it, and would fail on a link whose
        // target is missing.
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    void link(const std::string& target, const std::string& name) {
        ASSERT_EQ(::symlink(target.c_str(), data(name).c_str()), 0) << name;
    }
    void overwriteAs(const std::string& name) {
        // The order matters, as the boxes take the answers in turn: No, then Yes to overwriting,
        // then the new name. An empty name stands for a cancelled name box.
        boxes.answer(BoxAnswer::No);
        boxes.answer(BoxAnswer::Yes);
        boxes.answerInput(name);
    }
};
}  // namespace

TEST_F(DeleteAllFilesTest, TheDiskLeavesLinksSubfoldersAndTheirTargets) {
    makeFolder(data("sub"));
    writeFile(data("sub/inner.skp"), " 1 \r\n");
    writeFile(data("a.skp"), " 1 \r\n");
    writeFile(data(".hidden"), "h");
    link(outside / "precious.txt", "link.skp");
    link(outside / "folder", "linkdir");
    // The target is never created, so the link has to be recognised without reaching what it
    // points to.
    link(outside / "missing", "dangling");
    real.deleteAllFiles(data());
    EXPECT_FALSE(pathExists(data("a.skp")));
    EXPECT_FALSE(pathExists(data(".hidden")));
    EXPECT_EQ(readFile(data("sub/inner.skp")), " 1 \r\n");
    EXPECT_TRUE(isLink(data("link.skp")));
    EXPECT_TRUE(isLink(data("linkdir")));
    EXPECT_TRUE(isLink(data("dangling")));
    EXPECT_EQ(readFile(outside / "precious.txt"), "keep");
    EXPECT_EQ(readFile(outside / "folder/also.txt"), "also");
}

TEST_F(DeleteAllFilesTest, OverwritingKeepsALinkToAnOutsideFileAndASubfolder) {
    returningAnn();
    writeFile(data("Arithmetic1.skp"), " 2 \r\n");
    makeFolder(data("old"));
    writeFile(data("old/record.txt"), "kept\r\n");
    // The link bears the name of the program's own record log, and even so it is neither deleted
    // nor followed.
    link(outside / "precious.txt", "record.txt");
    overwriteAs("Bea");
    init();
    EXPECT_FALSE(pathExists(data("Arithmetic1.skp")));
    EXPECT_EQ(readFile(user()), "Bea\r\n 15 \r\n");
    EXPECT_TRUE(isLink(data("record.txt")));
    EXPECT_EQ(readFile(outside / "precious.txt"), "keep");
    EXPECT_EQ(readFile(data("old/record.txt")), "kept\r\n");
}

TEST_F(DeleteAllFilesTest, AUserFileThatLinksOutsideIsReplacedAndItsTargetKept) {
    makeFolder(data());
    writeFile(outside / "user.txt", "Ann\r\n 5 \r\n");
    link(outside / "user.txt", "user.txt");
    overwriteAs("Bea");
    init();
    // Ann's name can only have been read through the link, so reading follows it where replacing
    // does not.
    EXPECT_EQ(boxes.shown()[0].text, kWelcomeAnn);
    EXPECT_FALSE(isLink(user()));
    EXPECT_EQ(readFile(user()), "Bea\r\n 15 \r\n");
    EXPECT_EQ(readFile(outside / "user.txt"), "Ann\r\n 5 \r\n");
}

TEST_F(DeleteAllFilesTest, ADataFolderThatIsALinkIsNotEmptiedThroughIt) {
    writeFile(outside / "folder/user.txt", "Ann\r\n 5 \r\n");
    // Here the data folder itself is the link, so emptying it by its path would reach the files in
    // outside.
    ASSERT_EQ(::symlink((outside / "folder").c_str(), data().c_str()), 0);
    overwriteAs("Bea");
    initEnds();
    // rfind with position 0 tests only the start of the text, which leaves the error's number
    // open.
    EXPECT_EQ(boxes.last().text.rfind("Error #506-Unexpected error #", 0), 0u) << boxes.last().text;
    EXPECT_EQ(boxes.last().icon, BoxIcon::Critical);
    EXPECT_EQ(readFile(outside / "folder/also.txt"), "also");
    EXPECT_EQ(readFile(outside / "folder/user.txt"), "Ann\r\n 5 \r\n");
}

TEST_F(DeleteAllFilesTest, NothingIsDeletedWhenTheNameBoxIsCancelled) {
    returningAnn();
    writeFile(data("Arithmetic1.skp"), " 2 \r\n");
    overwriteAs("");
    initEnds();
    EXPECT_EQ(readFile(user()), "Ann\r\n 5 \r\n");
    EXPECT_EQ(readFile(data("Arithmetic1.skp")), " 2 \r\n");
    // The name is asked for before anything is deleted, so a cancel means the deletion is not even
    // requested.
    EXPECT_EQ(disk.count(DiskOp::DeleteAllFiles), 0);
}
