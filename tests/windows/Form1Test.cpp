/*
 * Tests the opening screen: its layout, the filling of its module buttons by Init, and what a
 * click on one of them leads to. Each test works in two temporary folders, one with the learner's
 * data and one with the module list, and changes the list before Init reads it. Init first settles
 * who the learner is, through scripted boxes, and then reads the captions. The end of the program
 * is replaced by an exception, so a test can go on after it; only the tests of Exit and the close
 * box let a process really end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/Version.h"
#include "platform/qt/Twips.h"
#include "platform/testing/TempFolder.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Screens.h"
#include "screens/Summary.h"
#include "tests/support/TestWorld.h"

namespace {

// Throws in ordinary tests; in a death test it ends the process as the program does.
class TestEnd : public ProgramEnd {
public:
    // Switched on just before a death test's last step. Left off, the end of the program reaches
    // the test as ProgramEnded, which EXPECT_THROW can catch.
    bool forReal = false;
    [[noreturn]] void endWith(int status) override {
        if (forReal) {
            std::fputs("the program ended", stderr);
            std::fflush(stderr);
            // std::_Exit runs no destructors or exit handlers, so the half-finished test is not
            // torn down in the ending process. The text written before it is what EXPECT_EXIT
            // looks for on stderr.
            std::_Exit(status);
        }
        throw ProgramEnded();
    }
};

// Columns are 1320 twips apart and rows 600. With buttons of 1215 by 495, that leaves a gap of 105
// both ways.
constexpr int kColumns[] = {840, 2160, 3480, 4800, 6120, 7440};
constexpr int kRows[] = {2760, 3360, 3960, 4560};
// The module index found at each row and column. The third and fourth places are swapped in the
// second row (9, 8) and in the third (15, 14).
constexpr int kPlaces[4][6] = {
    {0, 1, 2, 3, 4, 5}, {6, 7, 9, 8, 10, 11}, {12, 13, 15, 14, 16, 17}, {18, 19, 20, 21, 22, 23}};

class Form1Screen : public ::testing::Test, protected FaultyWorldEnding<TestEnd> {
protected:
    // Sets up a returning learner, Ann, and three modules. A test that needs something else
    // overwrites these files before it calls Init.
    void SetUp() override {
        m.s.datafolder = dataDir.path() + "/";
        m.s.contentfolder = contentDir.path();
        makeFolder(dataDir / "data");
        writeFile(dataDir / "data/user.txt", "Ann\r\n 5 \r\n");
        modules("Arithmetic\r\nGrammar\r\nSpelling\r\n");
    }
    void TearDown() override {
        for (QWidget* w : {static_cast<QWidget*>(&form())}) w->hide();
        // Asks whether the practice screen is loaded first, so that clearing up does not call for
        // a screen the test never opened.
        if (screens.form2Loaded()) screens.form2().hide();
    }

    void modules(const std::string& bytes) { writeFile(contentDir / "modules.txt", bytes); }
    Form1& form() { return screens.form1(); }
    QPushButton* button(const QString& name) {
        auto* b = form().findChild<QPushButton*>(name);
        // An ASSERT cannot stand in a function that returns a value, so a wrong name is only
        // reported here and the null pointer still goes back to the caller.
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    QPushButton* command(int index) { return button(QStringLiteral("Command1_%1").arg(index)); }
    QLabel* label(const char* name) {
        auto* l = form().findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(l, nullptr) << name;
        return l;
    }
    // Init as a returning learner who says Yes.
    void initAsAnn() {
        boxes.answer(BoxAnswer::Yes);
        form().Init();
        // Drops the box that asked about Ann, so a test that follows sees only the boxes it caused
        // itself.
        boxes.clear();
    }
    int shownButtons() {
        int n = 0;
        // isHidden tells whether the button itself was hidden. isVisible would be false for all of
        // them as long as the form is not open.
        for (int i = 0; i < 24; ++i) n += command(i)->isHidden() ? 0 : 1;
        return n;
    }

    TempFolder dataDir;
    TempFolder contentDir;
    Screens screens{m};
};

TEST_F(Form1Screen, TheWindowHasItsCaptionAndClientSize) {
    EXPECT_EQ(form().objectName(), "Form1");
    EXPECT_EQ(form().windowTitle(), "Vantaro");
    EXPECT_EQ(form().size(), QSize(twips(9480), twips(6390)));
}

TEST_F(Form1Screen, TheModuleButtonsStandInFourRowsWithNineBeforeEightAndFifteenBeforeFourteen) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column) {
            const int index = kPlaces[row][column];
            QPushButton* b = command(index);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->geometry(), twipsRect(kColumns[column], kRows[row], 1215, 495)) << index;
        }
    // The ninth module's button is right of the tenth's, the fifteenth's right of the sixteenth's.
    EXPECT_GT(command(8)->x(), command(9)->x());
    EXPECT_EQ(command(8)->y(), command(9)->y());
    EXPECT_GT(command(14)->x(), command(15)->x());
    EXPECT_EQ(command(14)->y(), command(15)->y());
    EXPECT_EQ(command(8)->x(), command(3)->x());
    EXPECT_EQ(command(9)->x(), command(2)->x());
    // Guards against a button beyond the 24 places, which the loop over the table would not
    // notice.
    EXPECT_EQ(form().findChildren<QPushButton*>(QRegularExpression("^Command1_")).size(), 24);
}

TEST_F(Form1Screen, ExitAndTheLabelsStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(button("Exit")->text(), "Exit");
    EXPECT_EQ(button("Exit")->geometry(), twipsRect(3720, 5160, 2055, 615));

    struct LabelCase {
        const char* name;
        const char* text;
        QRect where;
    };
    const LabelCase labels[] = {
        {"Label1", "V", twipsRect(4200, 360, 1335, 1095)},
        {"Label2", "antaro", twipsRect(4680, 480, 1455, 1095)},
        {"Label3", "TM", twipsRect(5880, 360, 375, 255)},
        {"Label4", "(tm)", twipsRect(5472, 960, 375, 255)},
        {"Label5", "August 19th, 2007", twipsRect(4014, 1320, 1452, 252)},
        {"Label6", "Version 1.10", twipsRect(4194, 1560, 1092, 252)},
        {"Label7", "Timed drills for steady practice", twipsRect(3293, 1800, 2895, 255)},
        {"Label8", "Click on the Module", twipsRect(3120, 2160, 3495, 495)},
    };
    for (const auto& c : labels) {
        QLabel* l = label(c.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), c.text) << c.name;
        EXPECT_EQ(l->geometry(), c.where) << c.name;
    }
    // The logo reads as the program's name.
    EXPECT_EQ(label("Label1")->text() + label("Label2")->text(), "Vantaro");

    QFont big = label("Label1")->font();
    EXPECT_TRUE(big.families().contains("Times New Roman"));
    EXPECT_DOUBLE_EQ(big.pointSizeF(), 48);
    EXPECT_FALSE(big.italic());
    QFont italic = label("Label2")->font();
    EXPECT_TRUE(italic.families().contains("Times New Roman"));
    // The rest of the name is set as large as its label lets it be, up to 36 points.
    EXPECT_LE(italic.pointSizeF(), 36);
    // The size that fits depends on the fonts installed, so the test checks the upper limit and
    // the fit, not one fixed size.
    EXPECT_LE(QFontMetrics(italic).horizontalAdvance(label("Label2")->text()), label("Label2")->width());
    EXPECT_TRUE(italic.italic());
    QFont tm = label("Label3")->font();
    EXPECT_TRUE(tm.families().contains("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(tm.pointSizeF(), 8.25);
    EXPECT_TRUE(tm.bold());
    EXPECT_TRUE(tm.underline());
    QFont click = label("Label8")->font();
    EXPECT_TRUE(click.families().contains("Times New Roman"));
    EXPECT_DOUBLE_EQ(click.pointSizeF(), 20.25);
    EXPECT_TRUE(form().font().families().contains("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(form().font().pointSizeF(), 8.25);
    for (const char* plain : {"Label4", "Label5", "Label6", "Label7"})
        EXPECT_EQ(label(plain)->font(), form().font()) << plain;
}

// The version the learner reads is the one every --version prints and the package carries:
// its major and minor numbers.
TEST_F(Form1Screen, TheVersionShownIsTheProjectsVersion) {
    const QStringList parts = QString::fromLatin1(kVantaroVersion).split(QLatin1Char('.'));
    // Has to stop the test here, because parts[1] is read next and would be out of range for a
    // version without a dot.
    ASSERT_GE(parts.size(), 2) << kVantaroVersion;
    EXPECT_EQ(label("Label6")->text().toStdString(),
              QStringLiteral("Version %1.%2").arg(parts[0], parts[1]).toStdString());
}

TEST_F(Form1Screen, InitIdentifiesAFreshLearnerAndFillsTheButtons) {
    // Removes the whole data folder, so Init finds no learner, asks for a name and has to create
    // the folder again before it can write user.txt.
    std::filesystem::remove_all(dataDir / "data");
    boxes.answerInput("Bea");
    form().Init();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"The disk contains no user data.", "What is your name?"}));
    EXPECT_EQ(readFile(dataDir / "data/user.txt"), "Bea\r\n 15 \r\n");
    EXPECT_EQ(m.s.username, "Bea");
    EXPECT_EQ(command(0)->text(), "Arithmetic");
    EXPECT_EQ(command(2)->text(), "Spelling");
    EXPECT_EQ(shownButtons(), 3);
    EXPECT_FALSE(button("Exit")->isHidden());
}

TEST_F(Form1Screen, CaptionsComeFromTheCodePageAndAnEmptyLineGivesAnEmptyVisibleButton) {
    // Byte C9 is É in the Windows code page but not valid UTF-8 in this position. The four lines
    // give three buttons: the empty line keeps its place as button 1, while "encrypt" takes none
    // and only sets the flag, so Grammar follows at 2.
    modules("\xC9tudes\r\n\r\nencrypt\r\nGrammar");
    initAsAnn();
    EXPECT_EQ(command(0)->text(), QString::fromUtf8("\u00C9tudes"));
    EXPECT_EQ(command(1)->text(), "");
    EXPECT_FALSE(command(1)->isHidden());
    EXPECT_EQ(command(2)->text(), "Grammar");
    EXPECT_EQ(shownButtons(), 3);
    EXPECT_TRUE(m.s.encrypted);
}

TEST_F(Form1Screen, AnEmptyListLeavesOnlyExitAndTheLabels) {
    modules("");
    initAsAnn();
    // The form is shown because isVisible is false for each child of a closed window; the checks
    // on Exit and the label could not pass without it.
    form().show();
    EXPECT_EQ(shownButtons(), 0);
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(command(i)->isVisible()) << i;
    EXPECT_TRUE(button("Exit")->isVisible());
    EXPECT_TRUE(label("Label8")->isVisible());
}

TEST_F(Form1Screen, TwentyFourModulesShowEveryButtonAndATwentyFifthEnds) {
    // The marker is accepted in capitals too and takes no button, so M0 to M23 still fill indexes
    // 0 to 23.
    std::string bytes = "ENCRYPT\r\n";
    for (int i = 0; i < 24; ++i) bytes += "M" + std::to_string(i) + "\r\n";
    modules(bytes);
    initAsAnn();
    EXPECT_EQ(shownButtons(), 24);
    EXPECT_EQ(command(23)->text(), "M23");
    EXPECT_EQ(command(9)->text(), "M9");

    // The extra name would need index 24, which has no button. That ends the program with error
    // 340 instead of dropping the name.
    modules(bytes + "M24\r\n");
    EXPECT_THROW(form().Init(), ProgramEnded);
    EXPECT_EQ(boxes.last().text, "Error #506-Unexpected error # 340 occured: No such element in the control set");
}

TEST_F(Form1Screen, ASecondInitAsksNothingRefillsCaptionsAndNeverShowsAHiddenButton) {
    initAsAnn();
    EXPECT_EQ(shownButtons(), 3);
    // Five names now meet three shown buttons. Captions 3 and 4 are filled in, but their buttons
    // stay hidden, and since the learner is already known, no box appears.
    modules("Physics\r\nChemistry\r\nBiology\r\nLatin\r\nGreek\r\n");
    form().Init();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(command(0)->text(), "Physics");
    EXPECT_EQ(command(4)->text(), "Greek");
    EXPECT_EQ(shownButtons(), 3);
    EXPECT_TRUE(command(3)->isHidden());
}

TEST_F(Form1Screen, AMissingModuleListEndsWithTheFileNotFoundBox) {
    std::filesystem::remove(contentDir / "modules.txt");
    // The question about the learner comes before the list is read, so it needs its answer even
    // though Init fails afterwards.
    boxes.answer(BoxAnswer::Yes);
    EXPECT_THROW(form().Init(), ProgramEnded);
    EXPECT_EQ(boxes.last().text, "Error #506-Unexpected error # 53 occured: File not found");
}

TEST_F(Form1Screen, ChoosingAModuleOpensThePracticeScreenAndLoadsTheSummaryHidden) {
    modules("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nNinth\r\nTenth\r\n");
    makeFolder(contentDir / "Tenth");
    // The practice screen takes its units from the folder named after the chosen module, so that
    // folder has to exist for the click to succeed.
    writeFile(contentDir / "Tenth/units.txt", "First\r\nSecond\r\n");
    initAsAnn();
    form().show();
    command(9)->click();
    // The practice screen was filled for the module chosen.
    auto* title = screens.form2().findChild<QLabel*>(QStringLiteral("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Tenth Module");
    EXPECT_EQ(m.s.modulecaption, "Tenth");
    EXPECT_EQ(m.s.modulenum, 9);
    EXPECT_FALSE(form().isVisible());
    ASSERT_TRUE(screens.form2Loaded());
    EXPECT_TRUE(screens.form2().isVisible());
    ASSERT_TRUE(screens.summaryLoaded());
    EXPECT_FALSE(screens.summary().isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Form1Screen, TheButtonAtTheThirdPlaceOfTheSecondRowChoosesTheTenthModule) {
    modules("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nNinth\r\nTenth\r\n");
    initAsAnn();
    form().show();
    // Finds the button by its place on the screen, not by name, so this checks what a learner's
    // click there would hit. Row 1, column 2 holds index 9.
    QWidget* hit = form().childAt(twipsRect(3480, 3360, 1215, 495).center());
    auto* place = qobject_cast<QPushButton*>(hit);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->text(), "Tenth");
    place->click();
    EXPECT_EQ(m.s.modulenum, 9);
    EXPECT_EQ(m.s.modulecaption, "Tenth");
}

TEST_F(Form1Screen, AModuleNameThatLeavesItsFolderIsRefusedAndTheScreenStays) {
    modules("Arithmetic\r\n../outside\r\n..\r\n");
    initAsAnn();
    form().show();
    // A marker value: if a refused click changed the caption before checking the name, this text
    // would be gone.
    m.s.modulecaption = "before";
    // Index 1 is "../outside" and index 2 is "..". Either would lead out of the content folder, so
    // the box names the list and neither further screen is loaded.
    for (int i : {1, 2}) {
        boxes.clear();
        command(i)->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().title, "Vantaro");
        EXPECT_NE(boxes.last().text.find(contentDir / "modules.txt"), std::string::npos) << boxes.last().text;
        EXPECT_NE(boxes.last().text.find("module name"), std::string::npos) << boxes.last().text;
        EXPECT_TRUE(form().isVisible());
        EXPECT_FALSE(screens.form2Loaded());
        EXPECT_FALSE(screens.summaryLoaded());
        EXPECT_EQ(m.s.modulecaption, "before");
        EXPECT_EQ(m.s.modulenum, 0);
    }
}

using Form1ScreenDeathTest = Form1Screen;

// Uses the same fixture under a second name, because GoogleTest runs suites whose names end in
// DeathTest before the others.
TEST_F(Form1ScreenDeathTest, ExitEndsTheProgram) {
    initAsAnn();
    form().show();
    // Without this, Exit would throw and the process would not end with the expected status and
    // text.
    end.forReal = true;
    EXPECT_EXIT(button("Exit")->click(), ::testing::ExitedWithCode(0), "the program ended");
}

TEST_F(Form1ScreenDeathTest, TheCloseBoxEndsTheProgram) {
    initAsAnn();
    form().show();
    end.forReal = true;
    EXPECT_EXIT(form().close(), ::testing::ExitedWithCode(0), "the program ended");
}

TEST_F(Form1Screen, Render) {
    // Eleven names fill the first row and five places of the second, so the picture shows Tenth to
    // the left of Ninth and the remaining buttons hidden.
    modules(
        "Arithmetic\r\nGrammar\r\nSpelling\r\nGeography\r\nHistory\r\nBiology\r\nChemistry\r\nPhysics\r\n"
        "Ninth\r\nTenth\r\nLatin\r\n");
    initAsAnn();
    form().show();
    QDir().mkpath(VANTARO_RENDER_DIR);
    ASSERT_TRUE(form().grab().save(QStringLiteral(VANTARO_RENDER_DIR "/Form1.png")));
}

}  // namespace
