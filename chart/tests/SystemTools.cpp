/*
 * Runs command-line tools for the tests and turns a timeout or a bad exit into a failed
 * expectation, while the caller still gets whatever output there was.
 */
#include "SystemTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/ChildProcess.h"

namespace chart::testing {

QString runTool(const QString& program, const QStringList& args) {
    std::vector<std::string> words;
    for (const QString& a : args) words.push_back(a.toStdString());
    const ChildEnd end = runProcess(program.toStdString(), words, {}, ChildProcess::Errors::Apart, 30000);
    EXPECT_FALSE(end.timedOut) << program.toStdString();
    EXPECT_TRUE(end.exitedWith(0)) << program.toStdString() << ": " << end.err;
    return QString::fromStdString(end.out);
}

int pdfPages(const QString& path) {
    // A line "Pages:   12" gives 12: the six characters of the label go, then the blanks.
    for (const QString& line : runTool(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

}  // namespace chart::testing
