// The pictures of the user guide: every window over the sample content, caught at the moment a
// learner meets it. scripts/render-doc-images.sh copies them into docs/images.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "core/Startup.h"
#include "drill/window/Fluency.h"
#include "platform/qt/TextSize.h"
#include "platform/testing/TempFolder.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Form3.h"
#include "screens/Maintenance.h"
#include "screens/Screens.h"
#include "screens/Summary.h"
#include "tests/support/TestWorld.h"

namespace {

class ChosenFolder : public BrowseOwner {
public:
    std::string path;
    std::string GetBrowseFolder(const std::string&) override { return path; }
    void unload() override {}
};

class DocImages : public ::testing::Test, protected PlainWorld {
protected:
    TempFolder dataDir;
    Screens screens{m};
    ChosenFolder drive;
    const QString dir = QStringLiteral(VANTARO_RENDER_DIR "/docs");

    DocImages() {
        services.commandline = VANTARO_SAMPLE "/plain";  // the content folder, as on the command line
        drive.path = dataDir.path();
        makeFolder(dataDir / "data");
        writeFile(dataDir / "data/user.txt", "Ann\r\n 5 \r\n");
        clock.time = DateTime{2007, 6, 15, 14, 3, 22, 5};
        QDir().mkpath(dir);
    }

    // Saves what the window shows and checks the file holds a picture of the window's size.
    void render(QWidget& window, const char* name) {
        ASSERT_TRUE(window.isVisible()) << name << ": " << window.objectName().toStdString() << " is not shown";
        const QString path = dir + "/" + QString::fromLatin1(name);
        QFile::remove(path);
        ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
        ASSERT_GT(QFileInfo(path).size(), 0) << path.toStdString();
        QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), window.size() * window.devicePixelRatio()) << name;
    }

    void click(QWidget& window, const char* name) {
        auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        button->click();
    }

    const Frame& frameOnScreen() {
        DrillState& d = screens.fluency().drill();
        return d.frames[static_cast<std::size_t>(d.order[static_cast<std::size_t>(d.pos)])];
    }
};

TEST_F(DocImages, EveryWindowAsTheLearnerSeesIt) {
    boxes.answer(BoxAnswer::Yes);  // "Welcome Ann. Is this your name?"
    Main(m, drive, screens);
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Welcome Ann. Is this your name?"});
    Form1& form1 = screens.form1();
    ASSERT_EQ(form1.findChild<QPushButton*>("Command1_0")->text(), "Grammar");
    ASSERT_EQ(form1.findChild<QPushButton*>("Command1_2")->text(), "Vocabulary");
    render(form1, "form1.png");

    click(form1, "Command1_0");
    Form2& form2 = screens.form2();
    ASSERT_EQ(form2.findChild<QPushButton*>("Drill_2")->text(), "Sentence repair");
    render(form2, "form2.png");
    // The same screen at the largest text size (Ctrl++ four times), then as laid out again.
    TextSize::shared().set(200);
    render(form2, "text-size-200.png");
    TextSize::shared().reset();

    Form3& notice = screens.form3();
    notice.show();
    render(notice, "form3.png");
    notice.hide();

    // A frame of Sentence repair with several answer lines, before and after Answer.
    click(form2, "Drill_2");
    Fluency& fluency = screens.fluency();
    ASSERT_TRUE(fluency.isVisible());
    for (int i = 0; i < 17 && frameOnScreen().answers[2].empty(); ++i) {
        click(fluency, "Answer");
        click(fluency, "Right");
    }
    ASSERT_FALSE(frameOnScreen().answers[2].empty()) << "no frame with three answer lines came up";
    render(fluency, "fluency-question.png");
    QTest::keyClicks(fluency.findChild<QPlainTextEdit*>("Scratch"), "They are going to there house over their.");
    click(fluency, "Answer");
    render(fluency, "fluency-answer.png");
    click(fluency, "Stop");

    // A short run of Concision: five right and one wrong in a minute and a half.
    click(screens.summary(), "Drill");
    click(form2, "Drill_0");
    for (const char* mark : {"Right", "Right", "Wrong", "Right", "Right", "Right"}) {
        click(fluency, "Answer");
        click(fluency, mark);
    }
    for (int second = 0; second < 90; ++second) fluency.Timer1_Timer();
    click(fluency, "Stop");
    Summary& summary = screens.summary();
    ASSERT_EQ(summary.findChild<QLabel*>("minright")->text(), "3.33");
    render(summary, "summary.png");

    // Two removal lists, one of them selected.
    writeFile(dataDir / "data/GrammarConcision.skp", " 4 \r\n 11 \r\n");
    writeFile(dataDir / "data/ArithmeticTimes tables.skp", " 7 \r\n");
    click(summary, "Drill");
    click(form2, "Skip");
    Maintenance& maintenance = screens.maintenance();
    auto* file1 = maintenance.findChild<QListWidget*>("File1");
    ASSERT_EQ(file1->count(), 2);
    file1->item(1)->setSelected(true);
    render(maintenance, "maintenance.png");

    EXPECT_EQ(boxes.shown().size(), 1u) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(end.ends, 0);
}

}  // namespace
