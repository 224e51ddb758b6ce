#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "chart/logic/Content.h"
#include "core/Version.h"

namespace {
struct ChartRun {
    int exitCode;
    QString out, err;
};
ChartRun runChart(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VANTARO_CHART_EXE), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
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
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 line skipped"))) << r.err.toStdString();
    auto csv = chart::readFileBytes(out.filePath(QStringLiteral("m.csv")).toStdString());
    ASSERT_TRUE(csv);
    const std::string head = "Date,Corrects,Incorrects,Minutes\r\n2026-11-09,25,0,5\r\n2026-11-10,30,1,5\r\n";
    EXPECT_EQ(csv->substr(0, head.size()), head);
    QImage png(out.filePath(QStringLiteral("m.png")));
    EXPECT_EQ(png.size(), QSize(1280, 820));
    auto svg = chart::readFileBytes(out.filePath(QStringLiteral("m.svg")).toStdString());
    ASSERT_TRUE(svg);
    EXPECT_NE(svg->find("Unit: Times-tables"), std::string::npos);
    EXPECT_NE(svg->find("Aim 60"), std::string::npos);
}

TEST(CommandLine, DefaultPairIsTheFirst) {
    QTemporaryDir out;
    ChartRun r = runChart({kSample, QStringLiteral("--csv"), out.filePath(QStringLiteral("g.csv"))});
    EXPECT_EQ(r.exitCode, 0);
    auto csv = chart::readFileBytes(out.filePath(QStringLiteral("g.csv")).toStdString());
    ASSERT_TRUE(csv);
    const std::string head = "Date,Corrects,Incorrects,Minutes\r\n2026-10-05,16,12,1\r\n2026-10-05,14,13,1\r\n";
    EXPECT_EQ(csv->substr(0, head.size()), head);
}

TEST(CommandLine, VersionIsTheProjects) {
    ChartRun r = runChart({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.toStdString(), std::string("vantaro-chart ") + kVantaroVersion + "\n");
}

TEST(CommandLine, SaysWhatIsWrong) {
    QTemporaryDir out;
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

    ChartRun unwritable = runChart({kSample, QStringLiteral("--csv"), out.filePath(QStringLiteral("no/such/x.csv"))});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("cannot write")));
}
