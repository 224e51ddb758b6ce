/*
 * Checks which folder the program reads its content from: the one on the command line, else the
 * program's own folder if it holds a module list, else the sample installed with it. The tests
 * build a real tree in a temporary folder and put the question to contentFolderOf, with FaultyDisk
 * in front of the real disk where a lookup has to fail. The last test goes through Main instead
 * and reads the choice from the shared state.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/ContentFolder.h"
#include "core/InstallLayout.h"
#include "core/Module1.h"
#include "core/Startup.h"
#include "platform/PosixDisk.h"
#include "platform/testing/FaultyDisk.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// An installed tree: the programs in root/bin, the sample where the install rules put it.
class ContentFolderTest : public ::testing::Test {
protected:
    ContentFolderTest() { makeFolder(bin); }
    void withSample() {
        // bin/../share/vantaro/sample/plain, made one step at a time.
        std::string folder = bin;
        std::stringstream steps(kSampleFromProgramFolder);
        for (std::string step; std::getline(steps, step, '/');) {
            folder += "/" + step;
            // The step ".." leads back to root, which exists already, so only the missing steps
            // are made.
            if (!pathExists(folder)) makeFolder(folder);
        }
        writeFile(sample() + "/modules.txt", "Grammar\r\n");
    }
    std::string sample() const { return installedSampleFolder(bin); }

    TempFolder root;
    // Built from root, so root must stay declared before it.
    std::string bin = root / "bin";
    PosixDisk disk;
};

}  // namespace

TEST_F(ContentFolderTest, TheCommandLineAlwaysWins) {
    withSample();
    EXPECT_EQ(contentFolderOf("/srv/lessons", bin, disk), "/srv/lessons");
    // A path that names nothing comes back as given: the choice does not fall through to bin or
    // the sample.
    EXPECT_EQ(contentFolderOf("no such folder", bin, disk), "no such folder");
}

TEST_F(ContentFolderTest, TheProgramsFolderWithAModuleListIsTheContentFolder) {
    withSample();
    writeFile(bin + "/modules.txt", "Arithmetic\r\n");
    EXPECT_EQ(contentFolderOf("", bin, disk), bin);
}

TEST_F(ContentFolderTest, AnInstalledProgramWithoutContentReadsTheInstalledSample) {
    withSample();
    std::string chosen = contentFolderOf("", bin, disk);
    EXPECT_EQ(chosen, sample());
    EXPECT_EQ(readFile(chosen + "/modules.txt"), "Grammar\r\n");
    EXPECT_EQ(chosen.find(bin + "/"), 0u) << "found relative to the program, in any prefix: " << chosen;
}

TEST_F(ContentFolderTest, WithNeitherTheProgramsFolderStays) {
    EXPECT_EQ(contentFolderOf("", bin, disk), bin);
    // A folder named modules.txt is no module list.
    withSample();
    makeFolder(bin + "/modules.txt");
    EXPECT_EQ(contentFolderOf("", bin, disk), sample());
}

TEST_F(ContentFolderTest, AProgramsFolderThatCannotBeReadStays) {
    withSample();
    FaultyDisk faulty(disk);
    // A good sample is at hand, so this tells a failed lookup from a missing list: only a list
    // known to be missing may move the choice on.
    faulty.fail({DiskOp::FileExists, bin + "/modules.txt", 0, 71, -1});
    EXPECT_EQ(contentFolderOf("", bin, faulty), bin);
    FaultyDisk sampleUnreadable(disk);
    // Here bin is found to have no list and the lookup in the sample fails, so the choice falls
    // back to bin.
    sampleUnreadable.fail({DiskOp::FileExists, "sample", 0, 71, -1});
    EXPECT_EQ(contentFolderOf("", bin, sampleUnreadable), bin);
}

TEST_F(ContentFolderTest, StartUpTakesTheInstalledSampleOnlyWithAnEmptyCommandLine) {
    withSample();
    TempFolder datafolder;
    PlainWorld world;
    struct Chooser : BrowseOwner {
        std::string folder;
        std::string GetBrowseFolder(const std::string&) override { return folder; }
        void unload() override {}
    } drive;
    drive.folder = datafolder.path();
    struct Screen : FirstScreen {
        void load() override {}
        void Init() override {}
        void show() override {}
    } form1;
    world.services.programfolder = bin;
    Main(world.m, drive, form1);
    EXPECT_EQ(world.m.s.contentfolder, sample());

    // The same world starts a second time, so the new choice has to replace the sample left in the
    // state by the first start.
    world.services.commandline = "/srv/lessons";
    Main(world.m, drive, form1);
    EXPECT_EQ(world.m.s.contentfolder, "/srv/lessons");
}
