#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "ClassSample.h"
#include "SystemTools.h"
#include "chart/logic/ClassView.h"
#include "chart/logic/Content.h"
#include "core/Version.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TempFolder.h"

namespace {
// What one run left behind. An exitCode of -1 stands for a run that timed out or did not exit by
// itself; it cannot be mistaken for a real exit status, which is 0 to 255.
struct ChartRun {
    int exitCode;
    QString out, err;
};
ChartRun runChart(const QStringList& args) {
    std::vector<std::string> words;
    for (const QString& a : args) words.push_back(a.toStdString());
    // Errors are kept apart from normal output, so a test can tell which stream a message went to.
    const ChildEnd end = runProcess(VANTARO_CHART_EXE, words, {}, ChildProcess::Errors::Apart, 60000);
    // WEXITSTATUS has a meaning only when WIFEXITED holds, so a child ended by a signal must not
    // reach it.
    return {WIFEXITED(end.status) && !end.timedOut ? WEXITSTATUS(end.status) : -1, QString::fromLocal8Bit(end.out),
            QString::fromLocal8Bit(end.err)};
}
const QString kSample = QStringLiteral(VANTARO_FIXTURES "/sample");
const QString kContent = QStringLiteral(VANTARO_FIXTURES "/content");
}  // namespace

TEST(CommandLine, WritesCsvPngAndSvgOfTheChosenPair) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ChartRun r =
        runChart({kSample, QStringLiteral("--content"), kContent, QStringLiteral("--module"), QStringLiteral("Maths"),
                  QStringLiteral("--unit"), QStringLiteral("Times-tables"), QStringLiteral("--csv"),
                  out.filePath(QStringLiteral("m.csv")), QStringLiteral("--png"), out.filePath(QStringLiteral("m.png")),
                  QStringLiteral("--svg"), out.filePath(QStringLiteral("m.svg"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The sample log has a line that cannot be read. It is reported on standard error, yet the run
    // still counts as a success with code 0.
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 line skipped"))) << r.err.toStdString();
    auto csv = chart::readFileBytes(out.filePath(QStringLiteral("m.csv")).toStdString());
    ASSERT_TRUE(csv);
    // Only the start of the table is compared, so rows after the first two are not checked here.
    // Decision is empty on both days, which leaves a comma at the end of each row.
    const std::string head =
        "Date,Corrects,Incorrects,Minutes,Decision\r\n2026-11-09,25,0,5,\r\n2026-11-10,30,1,5,\r\n";
    EXPECT_EQ(csv->substr(0, head.size()), head);
    // QImage gives a null image of size 0 x 0 when loading fails, so the size check also proves
    // that the file is a readable picture.
    QImage png(out.filePath(QStringLiteral("m.png")));
    EXPECT_EQ(png.size(), QSize(1280, 820));
    auto svg = chart::readFileBytes(out.filePath(QStringLiteral("m.svg")).toStdString());
    ASSERT_TRUE(svg);
    EXPECT_NE(svg->find("Unit: Times-tables"), std::string::npos);
    // No argument names the aim: 60 comes from the unit's file in the folder given with --content.
    EXPECT_NE(svg->find("Aim 60"), std::string::npos);
}

// Without --module and --unit the program takes the log's first pair, here Grammar / Commas. Two
// rows share 2026-10-05 because the plain --csv table has a row for each run, not for each day.
TEST(CommandLine, DefaultPairIsTheFirst) {
    QTemporaryDir out;
    ChartRun r = runChart({kSample, QStringLiteral("--csv"), out.filePath(QStringLiteral("g.csv"))});
    EXPECT_EQ(r.exitCode, 0);
    auto csv = chart::readFileBytes(out.filePath(QStringLiteral("g.csv")).toStdString());
    ASSERT_TRUE(csv);
    const std::string head =
        "Date,Corrects,Incorrects,Minutes,Decision\r\n2026-10-05,16,12,1,\r\n2026-10-05,14,13,1,\r\n";
    EXPECT_EQ(csv->substr(0, head.size()), head);
}

TEST(CommandLine, VersionIsTheProjects) {
    ChartRun r = runChart({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    // The whole of standard output is compared, so an extra line before or after the version would
    // fail. No data folder is needed for this option.
    EXPECT_EQ(r.out.toStdString(), std::string("vantaro-chart ") + kVantaroVersion + "\n");
}

TEST(CommandLine, SaysWhatIsWrong) {
    QTemporaryDir out;
    // The message must offer a pair that the log does hold, and the refused export must not leave
    // a file behind.
    ChartRun unknownPair = runChart({kSample, QStringLiteral("--module"), QStringLiteral("Nope"),
                                     QStringLiteral("--csv"), out.filePath(QStringLiteral("x.csv"))});
    EXPECT_EQ(unknownPair.exitCode, 1);
    EXPECT_TRUE(unknownPair.err.contains(QStringLiteral("Maths / Times-tables"))) << unknownPair.err.toStdString();
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("x.csv"))));

    ChartRun noLog = runChart({out.path(), QStringLiteral("--png"), out.filePath(QStringLiteral("x.png"))});
    EXPECT_EQ(noLog.exitCode, 1);
    EXPECT_TRUE(noLog.err.contains(QStringLiteral("No record log"))) << noLog.err.toStdString();

    ChartRun badOption = runChart({QStringLiteral("--fit-days"), QStringLiteral("3")});
    EXPECT_EQ(badOption.exitCode, 2);
    EXPECT_TRUE(badOption.err.contains(QStringLiteral("Usage:")));

    // The folders no/such do not exist and the program is expected to report that, not to create
    // them.
    ChartRun unwritable = runChart({kSample, QStringLiteral("--csv"), out.filePath(QStringLiteral("no/such/x.csv"))});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("cannot write")));
}

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The order of the runs matters: the first two write chart.txt, and the export after them must
// show what those notes hold.
TEST(CommandLine, AddPhaseAndSetAimWriteTheNotesTheChartThenShows) {
    TempFolder t;
    makeFolder(t / "data");
    writeFile(t / "data/record.txt", readFile(std::string(VANTARO_FIXTURES) + "/sample/data/record.txt"));
    const QStringList pair = {QStringLiteral("--module"), QStringLiteral("Grammar"), QStringLiteral("--unit"),
                              QStringLiteral("Commas")};
    ChartRun phase = runChart(QStringList{q(t.path()), QStringLiteral("--add-phase"), QStringLiteral("2026-10-19"),
                                          QStringLiteral("Timed practice")} +
                              pair);
    EXPECT_EQ(phase.exitCode, 0) << phase.err.toStdString();
    EXPECT_EQ(phase.out, QStringLiteral("chart.txt: phase \"Timed practice\" from 2026-10-19 for Grammar / Commas\n"));
    ChartRun aim = runChart(
        QStringList{q(t.path()), QStringLiteral("--set-aim"), QStringLiteral("60"), QStringLiteral("2026-11-13")} +
        pair);
    EXPECT_EQ(aim.exitCode, 0) << aim.err.toStdString();
    // Each command adds one tab-separated line ending in CR LF, and the second keeps what the
    // first wrote. An aim line has the rate before the date, while a phase line has the date
    // before its label.
    EXPECT_EQ(readFile(t / "data/chart.txt"),
              "phase\tGrammar\tCommas\t2026-10-19\tTimed practice\r\naim\tGrammar\tCommas\t60\t2026-11-13\r\n");

    // No --content is given here, so the aim of 60 in the drawing can only come from the note.
    ChartRun out = runChart(QStringList{q(t.path()), QStringLiteral("--svg"), q(t / "c.svg"), QStringLiteral("--pdf"),
                                        q(t / "c.pdf"), QStringLiteral("--csv"), q(t / "days.csv"),
                                        QStringLiteral("--csv-best-of-day")} +
                            pair);
    EXPECT_EQ(out.exitCode, 0) << out.err.toStdString();
    std::string svg = readFile(t / "c.svg");
    EXPECT_NE(svg.find(">Oct 19: Timed practice</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Aim 60</text>"), std::string::npos);
    EXPECT_NE(svg.find("<polygon"), std::string::npos);  // the aim star
    EXPECT_EQ(chart::testing::pdfPages(q(t / "c.pdf")), 1);
    std::string days = readFile(t / "days.csv");
    // rfind with position 0 tests for a prefix. October 5 has two runs in the log, 16 right and 14
    // right; with --csv-best-of-day only the first of them remains and October 6 follows directly.
    EXPECT_EQ(
        days.rfind("Date,Corrects,Incorrects,Minutes,Decision\r\n2026-10-05,16,12,1,\r\n2026-10-06,17,11,1,\r\n", 0),
        0u);
    EXPECT_EQ(std::count(days.begin(), days.end(), '\n'), 1 + 22);  // one row a day
}

TEST(CommandLine, NoteCommandsSayWhatIsWrongAndWriteNothing) {
    TempFolder t;
    makeFolder(t / "data");
    writeFile(t / "data/record.txt", readFile(std::string(VANTARO_FIXTURES) + "/sample/data/record.txt"));
    // The text in says is a part of the expected error, not all of it. Some cases have a second
    // mistake as well: the one with the date 19.10.2026 also lacks the pair, and must still be
    // told about the date.
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{q(t.path()), QStringLiteral("--add-phase"), QStringLiteral("2026-10-19"), QStringLiteral("X")},
         2,
         "need --module and --unit"},
        {{QStringLiteral("--add-phase"), QStringLiteral("2026-10-19"), QStringLiteral("X"), QStringLiteral("--module"),
          QStringLiteral("Grammar"), QStringLiteral("--unit"), QStringLiteral("Commas")},
         2,
         "need the data folder"},
        {{q(t.path()), QStringLiteral("--add-phase"), QStringLiteral("19.10.2026"), QStringLiteral("X")},
         2,
         "YYYY-MM-DD, not 19.10.2026"},
        {{q(t.path()), QStringLiteral("--set-aim"), QStringLiteral("fast"), QStringLiteral("2026-11-13")},
         2,
         "a rate above 0"},
        {{q(t.path()), QStringLiteral("--set-aim"), QStringLiteral("99999999999999999999"),
          QStringLiteral("2026-12-01"), QStringLiteral("--module"), QStringLiteral("Grammar"), QStringLiteral("--unit"),
          QStringLiteral("Commas")},
         2,
         "a rate the chart notes can hold (from 0.0001 to 999999999999999, with at most 15 significant digits), not "
         "99999999999999999999"},
        {{q(t.path()), QStringLiteral("--add-phase"), QStringLiteral("2026-10-19"), QStringLiteral("X"),
          QStringLiteral("--module"), QStringLiteral("Grammar"), QStringLiteral("--unit"), QStringLiteral("Comma")},
         1,
         "the log holds:\n  Grammar / Commas\n  Maths / Times-tables"},
        {{q(t.path()), QStringLiteral("--add-phase"), QStringLiteral("2026-10-19"), QStringLiteral("X"),
          QStringLiteral("--module"), QStringLiteral("Grammar"), QStringLiteral("--unit"), QStringLiteral("Commas"),
          QStringLiteral("--png"), q(t / "x.png")},
         2,
         "export in a run of its own"},
    };
    for (const Case& c : cases) {
        ChartRun r = runChart(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.says;
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
        // All cases share one folder, so a chart.txt written by one case would make the later ones
        // fail too; the first failure is the one to look at.
        EXPECT_FALSE(pathExists(t / "data/chart.txt")) << c.says;
    }
}

// A log whose names hold ESC and BEL: the messages on standard error and output show them escaped.
TEST(CommandLine, ControlCharactersInMessagesAreShownEscaped) {
    TempFolder t;
    makeFolder(t / "data");
    writeFile(t / "data/record.txt", "Ann-Mon-10-05-2026-16:08:18-\x1b]0;x\x07Red-\x1b[2JUnit-59-16-12-1-1\r\n");
    // Counts control bytes below 0x20 other than the line feed. The test c >= 0 keeps out the
    // bytes of UTF-8 letters, which are negative where char is signed.
    const auto raw = [](const QString& said) {
        const std::string bytes = said.toStdString();
        return std::count_if(bytes.begin(), bytes.end(), [](char c) { return c != '\n' && c >= 0 && c < 0x20; });
    };
    ChartRun unknownPair =
        runChart({q(t.path()), QStringLiteral("--module"), QStringLiteral("Nope"), QStringLiteral("--unit"),
                  QStringLiteral("Nope"), QStringLiteral("--csv"), q(t / "x.csv")});
    EXPECT_EQ(unknownPair.exitCode, 1);
    // The doubled backslashes expect the four visible characters \x1b, not the ESC byte itself.
    EXPECT_TRUE(unknownPair.err.contains(QStringLiteral("the log holds:\n  \\x1b]0;x\\x07Red / \\x1b[2JUnit")))
        << unknownPair.err.toStdString();
    EXPECT_EQ(raw(unknownPair.err), 0) << unknownPair.err.toStdString();

    // The names go in as raw bytes, just as the log holds them. The label is split after \x07
    // because B and e are hex digits and would otherwise be read as part of the escape.
    ChartRun phase =
        runChart({q(t.path()), QStringLiteral("--add-phase"), QStringLiteral("2026-10-19"),
                  q("\x07"
                    "Bell"),
                  QStringLiteral("--module"), q("\x1b]0;x\x07Red"), QStringLiteral("--unit"), q("\x1b[2JUnit")});
    // The streams are joined, so the escaped label may appear on either one.
    EXPECT_TRUE((phase.out + phase.err).contains(QStringLiteral("\\x07"))) << (phase.out + phase.err).toStdString();
    EXPECT_EQ(raw(phase.out) + raw(phase.err), 0) << (phase.out + phase.err).toStdString();
}

TEST(CommandLine, ClassTableAsCsv) {
    TempFolder t;
    chart::testing::writeClassFolder(t.path(), 10, "VTR");
    TempFolder out;
    ChartRun r = runChart({QStringLiteral("--class"), q(t.path()), QStringLiteral("--csv"), q(out / "class.csv")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The expected table is built in this process by the chart's own functions, so this shows that
    // the command agrees with them, not that the figures are right.
    EXPECT_EQ(readFile(out / "class.csv"), chart::classCsv(chart::loadClass(t.path(), std::nullopt, "VTR", 0, false)));

    ChartRun none =
        runChart({QStringLiteral("--class"), q(out / "nothing"), QStringLiteral("--csv"), q(out / "x.csv")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no learner's folder"))) << none.err.toStdString();
    EXPECT_FALSE(pathExists(out / "x.csv"));
    // A data folder and --class exclude each other, which makes this a usage error with code 2.
    ChartRun both = runChart({q(t.path()), QStringLiteral("--class"), q(t.path())});
    EXPECT_EQ(both.exitCode, 2);
}

TEST(CommandLine, FramesCsvOfOneUnitHeadless) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString frames = QStringLiteral(VANTARO_FIXTURES "/frames");
    const QString file = out.filePath(QStringLiteral("frames.csv"));
    ChartRun r = runChart({frames + "/learner", QStringLiteral("--content"), frames + "/content",
                           QStringLiteral("--module"), QStringLiteral("Maths"), QStringLiteral("--unit"),
                           QStringLiteral("Add"), QStringLiteral("--frames-csv"), file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 skipped (not a frame line: 8 12)"))) << r.err.toStdString();
    auto csv = chart::readFileBytes(file.toStdString());
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->substr(0, csv->find("\r\n", csv->find("\r\n") + 2) + 2),
              "Frame,Question,Timings,Practice,Wrong,Right %,Median s (last 5),Last marks,Fluent,Note\r\n"
              "3,\"'=1+1\",3,0,0,100,3,R R R,,\r\n");

    // Without the content: the table all the same, and why it has no questions.
    ChartRun bare = runChart({frames + "/learner", QStringLiteral("--module"), QStringLiteral("Maths"),
                              QStringLiteral("--unit"), QStringLiteral("Add"), QStringLiteral("--frames-csv"), file});
    EXPECT_EQ(bare.exitCode, 0) << bare.err.toStdString();
    EXPECT_TRUE(bare.err.contains(QStringLiteral("no content folder given"))) << bare.err.toStdString();
    csv = chart::readFileBytes(file.toStdString());
    ASSERT_TRUE(csv);
    EXPECT_NE(csv->find("\r\n3,(no content folder),3,0,0,100,3,R R R,,\r\n"), std::string::npos) << *csv;

    // No frame log, and a pair not named.
    ChartRun none = runChart({out.path(), QStringLiteral("--module"), QStringLiteral("Maths"), QStringLiteral("--unit"),
                              QStringLiteral("Add"), QStringLiteral("--frames-csv"), file});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("cannot read the frame log"))) << none.err.toStdString();
    ChartRun unnamed = runChart({frames + "/learner", QStringLiteral("--frames-csv"), file});
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_TRUE(unnamed.err.contains(QStringLiteral("--frames-csv needs --module and --unit")))
        << unnamed.err.toStdString();
}

TEST(CommandLine, ClassHardestFramesCsvHeadless) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString frames = QStringLiteral(VANTARO_FIXTURES "/frames");
    const QString file = out.filePath(QStringLiteral("hardest.csv"));
    const QString classes = out.filePath(QStringLiteral("class"));
    ASSERT_TRUE(QDir().mkpath(classes + "/Ann/data"));
    for (const char* name : {"record.txt", "frames.txt"})
        ASSERT_TRUE(QFile::copy(frames + "/learner/data/" + name, classes + "/Ann/data/" + name));
    ChartRun r = runChart({QStringLiteral("--class"), classes, QStringLiteral("--content"), frames + "/content",
                           QStringLiteral("--frames-csv"), file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    auto csv = chart::readFileBytes(file.toStdString());
    ASSERT_TRUE(csv);
    EXPECT_EQ(*csv,
              "Module,Unit,Rank,Frame,Question,Wrong,Learners,Fingerprint\r\n"
              "Maths,Add,1,2,4 + 4,2,1,0000bbbb\r\n"
              "Maths,Add,2,1,2 + 3,1,1,0000aaaa\r\n"
              "Maths,Sub,1,1,(unit file not read),1,1,0000dddd\r\n");
}
