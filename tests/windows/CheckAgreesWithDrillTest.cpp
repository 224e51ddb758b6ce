// The content check and the drill program on the same folders: the learner goes through every
// module and every unit in the real windows, and the files the program's boxes refuse are exactly
// the files the check calls errors. Both read by the same readers, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <QPushButton>

#include <set>
#include <string>

#include "core/Startup.h"
#include "drill/window/Fluency.h"
#include "platform/testing/TempFolder.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Screens.h"
#include "screens/Summary.h"
#include "tests/support/CheckFixtures.h"
#include "tests/support/TestName.h"
#include "tests/support/TestWorld.h"
#include "tools/content/ContentCheck.h"

namespace {

class AnsweringDrive : public BrowseOwner {
public:
    std::string path;
    std::string GetBrowseFolder(const std::string&) override { return path; }
    void unload() override {}
};

class CheckAgreesWithDrill : public ::testing::TestWithParam<CheckFixture>, protected PlainWorld {
protected:
    TempFolder dataDir;
    TempFolder contentDir;
    Screens screens{m};
    AnsweringDrive drive;

    bool shown(QWidget& window, const QString& name) {
        auto* b = window.findChild<QPushButton*>(name);
        return b && b->isVisible();
    }
    void press(QWidget& window, const QString& name) {
        auto* b = window.findChild<QPushButton*>(name);
        ASSERT_TRUE(b && b->isVisible()) << name.toStdString();
        b->click();
    }
    // Every unit of every module started, each run stopped at once.
    void everyUnit() {
        Form1& form1 = screens.form1();
        for (int i = 0; i < 24; ++i) {
            if (!shown(form1, QString("Command1_%1").arg(i))) continue;
            press(form1, QString("Command1_%1").arg(i));
            if (form1.isVisible()) continue;  // a module the program refuses to open
            Form2& form2 = screens.form2();
            ASSERT_TRUE(form2.isVisible());
            for (int k = 0; k < 24; ++k) {
                if (!shown(form2, QString("Drill_%1").arg(k))) continue;
                press(form2, QString("Drill_%1").arg(k));
                if (screens.fluency().isVisible()) {
                    press(screens.fluency(), "Stop");
                    press(screens.summary(), "Drill");
                }
                ASSERT_TRUE(form2.isVisible()) << "module " << i << ", unit " << k;
            }
            press(form2, "Command2");
            ASSERT_TRUE(form1.isVisible());
        }
    }
};

TEST_P(CheckAgreesWithDrill, TheDrillRefusesExactlyTheFilesTheCheckCallsErrors) {
    const CheckFixture& f = GetParam();
    const std::string folder = contentDir / "content";
    writeFixture(f, folder);
    services.commandline = folder;
    drive.path = dataDir.path();
    boxes.answerInput("Ann");
    bool ended = false;
    try {
        Main(m, drive, screens);
        everyUnit();
    } catch (const ProgramEnded&) {
        ended = true;
    }

    // The files the boxes name ("The file F, line N, cannot be used.", or "The file F, cannot be
    // used."), and the boxes for answer lines beyond the 14th.
    std::set<std::string> refused;
    int answerBoxes = 0;
    for (const auto& box : boxes.shown()) {
        if (box.text.rfind("Frame #", 0) == 0) ++answerBoxes;
        if (box.text.rfind("The file ", 0) != 0) continue;
        std::string rest = box.text.substr(9);
        refused.insert(rest.substr(0, std::min(rest.find(", line "), rest.find(", cannot be used."))));
    }
    if (ended) refused.insert(folder + "/modules.txt");

    PosixDisk real;
    const CheckReport report = checkContent(real, "VTR", folder);
    std::set<std::string> errors;
    for (const auto& p : report.problems)
        if (p.severity == Severity::Error) errors.insert(p.refused);
    EXPECT_EQ(refused, errors) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(ended, report.ends);
    EXPECT_EQ(answerBoxes, f.answerBoxes);
    std::set<std::string> expected;
    for (const auto& file : f.refused) expected.insert(folder + "/" + file);
    EXPECT_EQ(refused, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CheckAgreesWithDrill, ::testing::ValuesIn(checkFixtures()),
                         [](const ::testing::TestParamInfo<CheckFixture>& kind) {
                             return testNameOf(kind.param.name);
                         });

}  // namespace
