#pragma once
#include <QString>
#include <QStringList>

namespace chart::testing {

// Runs a tool of the system (xmllint, pdfinfo) and gives its standard output; a tool that fails
// or does not end fails the test.
QString runTool(const QString& program, const QStringList& args);
// The page count pdfinfo reads from a PDF file; -1 when it reads none.
int pdfPages(const QString& path);

}  // namespace chart::testing
