/*
 * Runs Init once per table row with a single disk error injected at a chosen call, and checks
 * where it continues after Cancel. A row gives the starting state, the failing call, the answers,
 * the boxes expected and a check of what is left behind. The test prepares the files, queues the
 * answers, arms the fault and runs Init, then confirms that the fault hit the intended operation.
 * A separate test covers a module list that could not be opened at all.
 */
#include <functional>

#include "IdentificationFixture.h"
#include "tests/support/Replacements.h"
#include "tests/support/TestName.h"

// One disk error (71) at one step of Init, answered with Cancel: Init goes on at the step its
// table names for that step. The failing call is given by its place in the run's sequence of
// disk calls, which the test also checks, so a change in the order of steps shows up here.
class InitStepTest;

namespace {

// The starting state decides the sequence of disk calls. For Returning, for instance, the user
// file is opened, read and closed in calls 3 to 5, and calls 7 to 12 work through the module list.
enum class Start {
    Fresh,      // no data folder: new learner "Bea"
    EmptyData,  // a data folder without a user file
    Returning,  // Ann's user file, answered Yes
    AnnAsNew,   // Ann's user file, but the learner is asked as a new one and types "Bea"
    Overwrite,  // Ann's user file and a removal list, answered No, Yes, then "Bea"
};

struct StepCase {
    const char* name;
    Start start;
    // Counted from 1 over all disk calls of the run, whatever their kind.
    int atCall;
    DiskOp op;
    // One answer for each box that offers buttons, in order of appearance. The name typed into the
    // input box is queued by prepare(), and the box that ends the program takes no answer from
    // here.
    std::vector<BoxAnswer> answers;
    std::vector<std::string> expectedBoxes;
    bool ends;
    std::function<void(InitStepTest&)> check;
};

// GoogleTest finds this by argument lookup and prints the row's name on failure instead of the raw
// bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

// The members are public because the checks in the table are lambdas and functions outside the
// class.
class InitStepTest : public InitTest, public ::testing::WithParamInterface<StepCase> {
public:
    void prepare(Start start) {
        switch (start) {
            case Start::Fresh:
                boxes.answerInput("Bea");
                break;
            case Start::EmptyData:
                makeFolder(data());
                boxes.answerInput("Bea");
                break;
            case Start::Returning:
                returningAnn();
                break;
            case Start::AnnAsNew:
                returningAnn();
                boxes.answerInput("Bea");
                break;
            case Start::Overwrite:
                returningAnn();
                // A removal list that deleting must take away, so its presence afterwards tells
                // whether that step ran.
                writeFile(data("ArithmeticTables.skp"), " 3 \r\n");
                boxes.answerInput("Bea");
                break;
        }
    }
    // The marker keeps a file that does not exist apart from one that is empty.
    std::string userBytes() const { return pathExists(user()) ? readFile(user()) : std::string("<none>"); }
    std::vector<std::string> names(int n) const { return {m.s.modulenames.begin(), m.s.modulenames.begin() + n}; }
    std::vector<std::string> captions(int n) const { return {buttons.captions.begin(), buttons.captions.begin() + n}; }
};

namespace {
using A = BoxAnswer;
const std::string kUnexpected58 = "Error #506-Unexpected error # 58 occured: File already exists";
const std::string kUnexpected76 = "Error #506-Unexpected error # 76 occured: Path not found";
const std::string kUnexpected62 = "Error #506-Unexpected error # 62 occured: Input past end of file";
const std::string kWelcomeNobody = "Welcome . Is this your name?";

void newUserFileForBea(InitStepTest& t) {
    EXPECT_EQ(t.userBytes(), "Bea\r\n 15 \r\n");
    EXPECT_EQ(t.m.s.username, "Bea");
    t.expectTwoModules();
}

// The number that opens a row's name is the step of Init that fails; "list" marks steps of the
// module list. When a skipped step leaves a file closed, every later call on it fails with its own
// error and needs its own Cancel.
const StepCase kCases[] = {
    {"2: look-up of data skipped, the folder is made",
     Start::Fresh,
     1,
     DiskOp::EntryExists,
     {A::Cancel, A::Ok},
     {kDiskBox, kNoData, kAskName},
     false,
     newUserFileForBea},
    {"2: look-up skipped with data there, making it fails",
     Start::EmptyData,
     1,
     DiskOp::EntryExists,
     {A::Cancel},
     {kDiskBox, kUnexpected58},
     true,
     [](InitStepTest& t) { EXPECT_EQ(t.userBytes(), "<none>"); }},
    {"3: folder not made, the user file has no folder",
     Start::Fresh,
     2,
     DiskOp::CreateFolder,
     {A::Cancel, A::Ok},
     {kDiskBox, kNoData, kAskName, kUnexpected76},
     true,
     [](InitStepTest& t) { EXPECT_FALSE(pathExists(t.data())); }},
    {"4: look-up of the user file skipped, treated as new",
     Start::AnnAsNew,
     2,
     DiskOp::FileExists,
     {A::Cancel, A::Ok},
     {kDiskBox, kNoData, kAskName},
     false,
     [](InitStepTest& t) {
         // Ann's file was there but its look-up was skipped, so Init took the learner for a new
         // one and her file was replaced.
         EXPECT_EQ(t.userBytes(), "Bea\r\n 15 \r\n");
         EXPECT_EQ(t.m.s.username, "Bea");
     }},
    {"8: open skipped, writes and close fail with 52",
     Start::Fresh,
     4,
     DiskOp::Open,
     {A::Ok, A::Cancel, A::Cancel, A::Cancel, A::Cancel},
     {kNoData, kAskName, kDiskBox, kDiskBox, kDiskBox, kDiskBox},
     false,
     [](InitStepTest& t) {
         // Four disk boxes: the injected error at the open, then one for each of the two writes
         // and one for the close.
         EXPECT_EQ(t.userBytes(), "<none>");
         EXPECT_EQ(t.m.s.username, "Bea");
         t.expectTwoModules();
     }},
    // A user file without one of its lines is never made: the next start asks again.
    {"9: name line skipped, no user file",
     Start::Fresh,
     5,
     DiskOp::WriteLine,
     {A::Ok, A::Cancel},
     {kNoData, kAskName, kDiskBox},
     false,
     [](InitStepTest& t) {
         EXPECT_EQ(t.userBytes(), "<none>");
         // The lines go to a replacement file first, and an unfinished one must not stay behind in
         // the data folder.
         EXPECT_TRUE(replacementsIn(t.data()).empty());
         t.expectTwoModules();
     }},
    {"10: limit line skipped, no user file",
     Start::Fresh,
     6,
     DiskOp::WriteLine,
     {A::Ok, A::Cancel},
     {kNoData, kAskName, kDiskBox},
     false,
     [](InitStepTest& t) {
         EXPECT_EQ(t.userBytes(), "<none>");
         EXPECT_TRUE(replacementsIn(t.data()).empty());
     }},
    {"11: close skipped, the module list follows",
     Start::Fresh,
     7,
     DiskOp::Close,
     {A::Ok, A::Cancel},
     {kNoData, kAskName, kDiskBox},
     false,
     [](InitStepTest& t) {
         // The replacement never became the file: no half-written user file either.
         EXPECT_EQ(t.userBytes(), "<none>");
         // The name typed is kept for this run, though it was not stored.
         EXPECT_EQ(t.m.s.username, "Bea");
         t.expectTwoModules();
     }},
    {"12: open skipped, read and close fail with 52, the name stays empty",
     Start::Returning,
     3,
     DiskOp::Open,
     {A::Cancel, A::Cancel, A::Cancel, A::Yes},
     {kDiskBox, kDiskBox, kDiskBox, kWelcomeNobody},
     false,
     [](InitStepTest& t) {
         // Only reading failed, so Ann's file must be unchanged even though the greeting had no
         // name.
         EXPECT_EQ(t.userBytes(), "Ann\r\n 5 \r\n");
         EXPECT_EQ(t.disk.count(DiskOp::ReadLine), 1 + 2);  // the user file's, then the module list's two
     }},
    {"13: read skipped, the file is still closed",
     Start::Returning,
     4,
     DiskOp::ReadLine,
     {A::Cancel, A::Yes},
     {kDiskBox, kWelcomeNobody},
     false,
     [](InitStepTest& t) {
         // Index 4 is the fifth call, directly after the failed read in call 4: skipping the read
         // must not leave the file open.
         EXPECT_EQ(t.disk.calls()[4].op, DiskOp::Close);
         t.expectTwoModules();
     }},
    {"14: close skipped, the learner is greeted",
     Start::Returning,
     5,
     DiskOp::Close,
     {A::Cancel, A::Yes},
     {kDiskBox, kWelcomeAnn},
     false,
     [](InitStepTest& t) {
         // The name was read before the close failed, so the greeting still knows it.
         EXPECT_EQ(t.m.s.username, "Ann");
         t.expectTwoModules();
     }},
    {"20: deleting skipped, the new user file is still written",
     Start::Overwrite,
     6,
     DiskOp::DeleteAllFiles,
     {A::No, A::Yes, A::Cancel},
     {kWelcomeAnn, kOverwrite, kAskName, kDiskBox},
     false,
     [](InitStepTest& t) {
         // The old removal list survives the skipped deletion, while the user file is replaced by
         // Bea's all the same.
         EXPECT_TRUE(pathExists(t.data("ArithmeticTables.skp")));
         newUserFileForBea(t);
     }},
    {"21: open skipped after deleting",
     Start::Overwrite,
     7,
     DiskOp::Open,
     {A::No, A::Yes, A::Cancel, A::Cancel, A::Cancel, A::Cancel},
     {kWelcomeAnn, kOverwrite, kAskName, kDiskBox, kDiskBox, kDiskBox, kDiskBox},
     false,
     [](InitStepTest& t) {
         // The deletion had succeeded before the open failed, so Ann's data is gone and no user
         // file takes its place.
         EXPECT_FALSE(pathExists(t.data("ArithmeticTables.skp")));
         EXPECT_EQ(t.userBytes(), "<none>");
         EXPECT_EQ(t.m.s.username, "Bea");
         t.expectTwoModules();
     }},
    {"22: name line skipped after deleting, no user file",
     Start::Overwrite,
     8,
     DiskOp::WriteLine,
     {A::No, A::Yes, A::Cancel},
     {kWelcomeAnn, kOverwrite, kAskName, kDiskBox},
     false,
     [](InitStepTest& t) { EXPECT_EQ(t.userBytes(), "<none>"); }},
    {"23: limit line skipped after deleting, no user file",
     Start::Overwrite,
     9,
     DiskOp::WriteLine,
     {A::No, A::Yes, A::Cancel},
     {kWelcomeAnn, kOverwrite, kAskName, kDiskBox},
     false,
     [](InitStepTest& t) { EXPECT_EQ(t.userBytes(), "<none>"); }},
    {"24: close skipped after deleting, the module list follows",
     Start::Overwrite,
     10,
     DiskOp::Close,
     {A::No, A::Yes, A::Cancel},
     {kWelcomeAnn, kOverwrite, kAskName, kDiskBox},
     false,
     [](InitStepTest& t) {
         EXPECT_EQ(t.m.s.username, "Bea");
         t.expectTwoModules();
     }},
    {"list 2: first end test skipped goes on reading",
     Start::Returning,
     7,
     DiskOp::AtEnd,
     {A::Yes, A::Cancel},
     {kWelcomeAnn, kDiskBox},
     false,
     [](InitStepTest& t) { t.expectTwoModules(); }},
    {"list 2: the last end test skipped reads past the end",
     Start::Returning,
     11,
     DiskOp::AtEnd,
     {A::Yes, A::Cancel},
     {kWelcomeAnn, kDiskBox, kUnexpected62},
     true,
     [](InitStepTest& t) {
         // Both captions were set before the error. The skipped test counts as "not at the end",
         // so a third read follows, which fails with 62 and ends the program.
         EXPECT_EQ(t.captions(2), (std::vector<std::string>{"Arithmetic", "Grammar"}));
     }},
    {"list 3: first read skipped gives a module with an empty name",
     Start::Returning,
     8,
     DiskOp::ReadLine,
     {A::Yes, A::Cancel},
     {kWelcomeAnn, kDiskBox},
     false,
     [](InitStepTest& t) {
         // The failed read took nothing from the file. The first name stays empty, and both real
         // lines follow one place later, making three modules of two lines.
         EXPECT_EQ(t.names(3), (std::vector<std::string>{"", "Arithmetic", "Grammar"}));
         EXPECT_EQ(t.captions(3), t.names(3));
         EXPECT_EQ(t.buttons.visibleCount(), 3);
     }},
    {"list 3: a later read skipped repeats the line before",
     Start::Returning,
     10,
     DiskOp::ReadLine,
     {A::Yes, A::Cancel},
     {kWelcomeAnn, kDiskBox},
     false,
     [](InitStepTest& t) {
         // The line read last is still held when the second read is skipped, so it is used again.
         // The file has not moved on, and Grammar follows as a third module.
         EXPECT_EQ(t.names(3), (std::vector<std::string>{"Arithmetic", "Arithmetic", "Grammar"}));
     }},
    {"list 9: close skipped, Init returns",
     Start::Returning,
     12,
     DiskOp::Close,
     {A::Yes, A::Cancel},
     {kWelcomeAnn, kDiskBox},
     false,
     [](InitStepTest& t) { t.expectTwoModules(); }},
};

}  // namespace

TEST_P(InitStepTest, CancelGoesOnAtTheStepTheTableNames) {
    const StepCase& c = GetParam();
    // The files are made before the fault is armed, and the call numbers in the table count only
    // what Init does.
    prepare(c.start);
    for (BoxAnswer a : c.answers) boxes.answer(a);
    // Error 71 is thrown once, at the given call; any later disk error in the run has to come from
    // the skipped step itself.
    disk.fail({c.op, "", c.atCall, 71, 1});
    if (c.ends) {
        initEnds();
    } else {
        init();
        EXPECT_EQ(end.ends, 0);
    }
    // Stops here if the run was too short, since the next line reads the call at that index.
    ASSERT_GE(disk.callCount(), c.atCall);
    EXPECT_EQ(disk.calls()[static_cast<std::size_t>(c.atCall - 1)].op, c.op) << "the fault hit another call";
    EXPECT_EQ(disk.faultsThrown(), 1);
    // The whole sequence of boxes is compared, so an extra, absent or misplaced box fails the row.
    EXPECT_EQ(boxes.texts(), c.expectedBoxes);
    c.check(*this);
}

// The row's name is turned into a test name, so one step can be picked out with a filter.
INSTANTIATE_TEST_SUITE_P(EachStep, InitStepTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StepCase>& step) { return testNameOf(step.param.name); });

// With the list not open, every end test and read fails with 52: each pair of cancels gives a
// module with an empty name until the 25th has no button.
TEST_F(InitTest, ASkippedModuleListOpenFillsEmptyButtonsUntilThereIsNoButtonLeft) {
    returningAnn();
    boxes.answer(BoxAnswer::Yes);
    // Chosen by file name, so the opening of Ann's user file is not affected.
    disk.fail({DiskOp::Open, "modules.txt", 0, 71, 1});
    boxes.answer(BoxAnswer::Cancel);
    // Each module costs two cancels, one for the end test and one for the read. The 25th pair also
    // passes, and only setting its caption fails.
    for (int i = 0; i < 25 * 2; ++i) boxes.answer(BoxAnswer::Cancel);
    initEnds();
    // The welcome, the failed open, 50 failed tests and reads, and the closing box: 53 in all.
    EXPECT_EQ(boxes.shown().size(), 1u + 1u + 50u + 1u);
    expectUnexpectedBoxLast(340, "No such element in the control set");
    EXPECT_EQ(buttons.visibleCount(), kModuleButtons);
    for (const auto& caption : buttons.captions) EXPECT_EQ(caption, "");
    // Just the open was an injected fault; the other 50 errors follow from the list not being
    // open.
    EXPECT_EQ(disk.faultsThrown(), 1);
    EXPECT_EQ(disk.count(DiskOp::AtEnd), 25);
}
