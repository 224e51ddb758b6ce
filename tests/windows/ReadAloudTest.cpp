// The box "Read aloud" on the drill screen, over speech that writes down what it is asked to read.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "DrillTestRig.h"
#include "drill/window/Fluency.h"
#include "platform/qt/ProgramSettings.h"
#include "platform/qt/Twips.h"
#include "platform/testing/FakeSpeech.h"

namespace {

class ReadAloudWindow : public ::testing::Test, protected TempDir, protected PlainWorld {
protected:
    FakeSpeech speech;

    ReadAloudWindow() {
        programsettings::setReadAloud(false);
        services.speech = &speech;
        // A module in French with its voice named, and one without.
        const std::string content = dir / "content";
        makeFolder(content);
        writeFile(content + "/modules.txt", "Mots\r\nWords\r\n");
        for (const char* module : {"Mots", "Words"}) {
            makeFolder(content + "/" + module);
            writeFile(content + "/" + module + "/units.txt", "Un\r\n");
            writeFile(content + "/" + module + "/Un.txt",
                      "5\r\nid\r\nLe chat\r\nnoir\r\nans\r\nthe cat\r\n\r\nblack\r\nid\r\n");
        }
        writeFile(content + "/Mots/speech.txt", " fr_FR \r\n");
        makeFolder(dir / "data");
        m.s.datafolder = dir.path() + "/";
        m.s.contentfolder = content;
        m.s.modulenames[0] = "Mots";
        m.s.modulenames[1] = "Words";
        m.s.unitnames[0] = "Un";
        m.s.unitext = ".txt";
        m.s.username = "Ann";
        m.s.timelimit = -1;
        clock.time = DateTime{2007, 6, 15, 14, 3, 22, 5};
    }
    ~ReadAloudWindow() override { programsettings::setReadAloud(false); }

    QCheckBox* box(Fluency& f) { return f.findChild<QCheckBox*>(QStringLiteral("ReadAloud")); }
    void runOnce(Fluency& f, int module) {
        m.s.modulenum = static_cast<std::int16_t>(module);
        m.s.unitnum = 0;
        ASSERT_TRUE(f.initalizefluency());
        f.findChild<QPushButton*>(QStringLiteral("Answer"))->click();
    }
};

}  // namespace

TEST_F(ReadAloudWindow, OffAtFirstAndNothingIsRead) {
    Screens screens{m};
    Fluency& f = screens.fluency();
    QCheckBox* b = box(f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "Read a&loud");
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(b->isChecked());
    // Right of Stop, clear of every button of the drill screen.
    EXPECT_EQ(b->geometry(), twipsRect(4560, 7080, 1575, 375));
    for (const char* name : {"Answer", "Right", "Wrong", "Previous", "Skip", "Stop"})
        EXPECT_FALSE(b->geometry().intersects(f.findChild<QPushButton*>(QString::fromLatin1(name))->geometry()))
            << name;
    runOnce(f, 0);
    EXPECT_TRUE(speech.said.empty());
}

TEST_F(ReadAloudWindow, ReadsTheQuestionThenTheAnswerInTheModulesVoice) {
    Screens screens{m};
    Fluency& f = screens.fluency();
    box(f)->click();
    EXPECT_TRUE(programsettings::readAloud());  // kept for the next start
    runOnce(f, 0);
    const std::vector<FakeSpeech::Said> expected{{"Le chat\nnoir", "fr_FR"}, {"the cat\nblack", "fr_FR"}};
    EXPECT_EQ(speech.said, expected);

    // A module without speech.txt speaks the desktop's language.
    speech.said.clear();
    f.findChild<QPushButton*>(QStringLiteral("Stop"))->click();
    runOnce(f, 1);
    const std::vector<FakeSpeech::Said> desktops{{"Le chat\nnoir", ""}, {"the cat\nblack", ""}};
    EXPECT_EQ(speech.said, desktops);
}

TEST_F(ReadAloudWindow, TheChoiceIsRememberedByTheNextStart) {
    programsettings::setReadAloud(true);
    Screens screens{m};
    Fluency& f = screens.fluency();
    EXPECT_TRUE(box(f)->isChecked());
    runOnce(f, 0);
    ASSERT_EQ(speech.said.size(), 2u);
    box(f)->click();
    EXPECT_FALSE(programsettings::readAloud());
}

TEST_F(ReadAloudWindow, WithoutSpeechTheBoxIsClosedAndSaysWhy) {
    speech.reason = "No speech engine is installed.";
    programsettings::setReadAloud(true);
    Screens screens{m};
    Fluency& f = screens.fluency();
    QCheckBox* b = box(f);
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(b->toolTip(), "Read aloud is not available: No speech engine is installed.");
    EXPECT_EQ(b->accessibleDescription(), b->toolTip());
    runOnce(f, 0);
    EXPECT_TRUE(speech.said.empty());
}

TEST_F(ReadAloudWindow, SpeechThatStopsWorkingClosesTheBox) {
    Screens screens{m};
    Fluency& f = screens.fluency();
    box(f)->click();
    speech.reason = "The speech engine does not answer.";
    runOnce(f, 0);
    EXPECT_FALSE(box(f)->isEnabled());
    EXPECT_FALSE(box(f)->isChecked());
    EXPECT_EQ(box(f)->toolTip(), "Read aloud is not available: The speech engine does not answer.");
    EXPECT_EQ(speech.said.size(), 1u);          // the question it was asked before it failed
    EXPECT_TRUE(programsettings::readAloud());  // still the learner's choice for a start where speech works
}

TEST_F(ReadAloudWindow, AProgramWithoutSpeechHasTheBoxClosed) {
    services.speech = nullptr;
    Screens screens{m};
    QCheckBox* b = box(screens.fluency());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(b->toolTip().isEmpty());
}
