// A unit made by the content tool from a table, drilled in the real windows: every question and
// every answer shows with the lines the table's cells hold.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

#include "core/Startup.h"
#include "drill/window/Fluency.h"
#include "platform/testing/TempFolder.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Screens.h"
#include "tests/support/TestWorld.h"
#include "tools/content/Import.h"

namespace {

// Stands in for the browser that Main asks for the data folder. It gives back whatever path the
// test set beforehand, so path must be filled before Main runs.
class AnsweringDrive : public BrowseOwner {
public:
    std::string path;
    std::string GetBrowseFolder(const std::string&) override { return path; }
    void unload() override {}
};

// The texts one frame should show, one entry per line. The question's lines are joined with line
// feeds for a single label, while each answer line is expected in a label of its own.
struct Frame {
    QStringList question;
    QStringList answer;
};

class ImportedUnit : public ::testing::Test, protected PlainWorld {
protected:
    TempFolder dataDir;
    TempFolder contentDir;
    Screens screens{m};
    AnsweringDrive drive;

    // Writes the table's bytes untouched and runs the content tool on them. The leading :: on the
    // inner call is needed because this method hides the free function of the same name.
    void importTable(const std::string& bytes, const std::string& module, const std::string& unit) {
        writeFile(contentDir / "cards.csv", bytes);
        ImportRequest r;
        r.table = contentDir / "cards.csv";
        r.format = TableFormat::Csv;
        r.content = contentDir / "content";
        r.module = module;
        r.unit = unit;
        r.aim = "20";
        r.norand = true;  // the frames in the table's order
        ::importTable(disk, "VTR", r);
    }
    QString label(QWidget& window, const QString& name) {
        auto* l = window.findChild<QLabel*>(name);
        // A missing label yields a text that names it, so the comparison fails readably instead of
        // crashing on a null pointer.
        return l ? l->text() : "<no label " + name + ">";
    }
    ::testing::AssertionResult press(QWidget& window, const QString& name) {
        auto* b = window.findChild<QPushButton*>(name);
        // Qt would carry out click() on a hidden button too, so visibility is checked first;
        // otherwise a drill stuck on the wrong screen could seem to go on.
        if (!b || !b->isVisible()) return ::testing::AssertionFailure() << name.toStdString() << " is not on screen";
        b->click();
        return ::testing::AssertionSuccess();
    }
    // Through the module and practice screens to the first frame, then every frame in turn.
    void drill(const std::vector<Frame>& frames) {
        // The content folder, the data folder and the learner's name must all be in place before
        // Main, which runs with no one there to answer.
        services.commandline = contentDir / "content";
        drive.path = dataDir.path();
        boxes.answerInput("Ann");
        Main(m, drive, screens);
        ASSERT_TRUE(press(screens.form1(), "Command1_0"));
        ASSERT_TRUE(press(screens.form2(), "Drill_0"));
        Fluency& f = screens.fluency();
        ASSERT_TRUE(f.isVisible());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            EXPECT_EQ(label(f, "QuestionBox"), frames[i].question.join("\n"));
            ASSERT_TRUE(press(f, "Answer"));
            // All fourteen boxes are read, not just those the answer fills. After a three-line
            // answer boxes 3 to 13 must be empty, so text left over from another frame is caught.
            for (int k = 0; k < 14; ++k)
                EXPECT_EQ(label(f, QString("AnswerBox_%1").arg(k)),
                          k < frames[i].answer.size() ? frames[i].answer[k] : "")
                    << k;
            ASSERT_TRUE(press(f, "Right"));
        }
        EXPECT_EQ(boxes.shown().size(), 2u) << "only the new learner's boxes";
    }
};

TEST_F(ImportedUnit, ShowsTheQuestionAndAnswerLinesAsImported) {
    // Fourteen lines fill boxes 0 to 13 exactly. The line feed goes before each step except the
    // first, so no empty line is added at either end.
    std::string answer14;
    QStringList lines14;
    for (int k = 1; k <= 14; ++k) {
        answer14 += (k > 1 ? "\n" : "") + std::string("step ") + std::to_string(k);
        lines14 << QString("step %1").arg(k);
    }
    // Inside a quoted cell a doubled quote stands for one quote, and commas and line feeds belong
    // to the text. The bytes E9, FC and 80 are é, ü and € in Windows-1252. The blank line in the
    // second answer has to keep a box of its own, or "Line three" would move up to box 1.
    importTable(
        "\"Say \"\"please\"\", politely\",\"Bitte, sagen Sie \"\"bitte\"\"\"\r\n"
        "\"Two\nlines\",\"Line one\n\nLine three\"\r\n"
        "caf\xE9 au lait,Milchkaffee f\xFCr 3 \x80\r\n"
        "Count to fourteen,\"" +
            answer14 + "\"\r\n",
        "Languages", "Phrases");
    drill({
        {{"Say \"please\", politely"}, {"Bitte, sagen Sie \"bitte\""}},
        {{"Two", "lines"}, {"Line one", "", "Line three"}},
        {{"café au lait"}, {"Milchkaffee für 3 €"}},
        {{"Count to fourteen"}, lines14},
    });
}

}  // namespace
