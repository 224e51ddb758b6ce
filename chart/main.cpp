#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>

#include "chart/logic/CsvExport.h"
#include "chart/logic/Document.h"
#include "chart/logic/Options.h"
#include "chart/logic/Runs.h"
#include "chart/view/ChartWindow.h"
#include "chart/view/Render.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "desktop/ProgramIcon.h"
#include "platform/qt/Cp1252.h"

namespace {

void complain(const std::string& text) { std::fprintf(stderr, "vantaro-chart: %s\n", text.c_str()); }

// A name from the command line, in the log's code page.
std::optional<std::string> logName(const std::optional<std::string>& arg) {
    if (!arg) return std::nullopt;
    return toCp1252(QString::fromLocal8Bit(arg->c_str()));
}

std::string shown(const std::string& cp1252) { return fromCp1252(cp1252).toLocal8Bit().toStdString(); }

bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return static_cast<bool>(out);
}

int exportChart(const chart::Options& o, const chart::LoadedLog& log, const std::optional<chart::ContentInfo>& content,
                const std::string& key) {
    if (!log.problem.empty()) {
        complain(log.problem);
        return 1;
    }
    if (log.data.skipped) complain(chart::statusLine(log));
    std::vector<chart::Pair> pairs = chart::pairsOf(log.data.runs);
    if (pairs.empty()) {
        complain("no drill runs in " + log.path);
        return 1;
    }
    auto index = chart::findPair(pairs, logName(o.module), logName(o.unit));
    if (!index) {
        std::string known;
        for (const chart::Pair& p : pairs) known += "\n  " + shown(p.module) + " / " + shown(p.unit);
        complain("no runs of that module and unit in " + log.path + "; the log holds:" + known);
        return 1;
    }
    const chart::Pair& pair = pairs[*index];
    int status = 0;
    if (!o.csv.empty()) {
        std::string csv = chart::csvOf(chart::runsOf(log.data.runs, pair.module, pair.unit));
        if (!writeBytes(o.csv, csv)) complain("cannot write " + o.csv), status = 1;
    }
    if (!o.png.empty() || !o.svg.empty()) {
        chart::Scene scene = chart::buildScene(chart::chartInputFor(log, pair, content, key, o.fitDays));
        if (!o.png.empty() && !chart::renderImage(scene).save(QString::fromLocal8Bit(o.png.c_str()), "PNG"))
            complain("cannot write " + o.png), status = 1;
        if (!o.svg.empty() && !writeBytes(o.svg, chart::svgOf(scene))) complain("cannot write " + o.svg), status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    chart::Options o = chart::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (o.help) {
        std::fputs(chart::kUsage, stdout);
        return 0;
    }
    if (o.version) {
        std::printf("vantaro-chart %s\n", kVantaroVersion);
        return 0;
    }
    if (!o.error.empty()) {
        complain(o.error);
        std::fputs(chart::kUsage, stderr);
        return 2;
    }
    const std::string key = cipherKeySetting();
    auto loadContent = [&]() -> std::optional<chart::ContentInfo> {
        if (o.contentFolder.empty()) return std::nullopt;
        chart::ContentInfo info = chart::readContent(o.contentFolder, key);
        if (!info.problem.empty()) complain(info.problem);
        return info;
    };

    if (o.headless()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        auto content = loadContent();
        chart::LoadedLog log = chart::loadLog(o.dataFolder.empty() ? "." : o.dataFolder, o.enciphered, key,
                                              content ? content->known : chart::KnownNames{});
        return exportChart(o, log, content, key);
    }

    QApplication app(argc, argv);
    useProgramIdentity("vantaro-chart");
    if (o.dataFolder.empty()) {
        QString folder =
            QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Choose the data folder"), QString(),
                                              QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (folder.isEmpty()) return 0;
        o.dataFolder = QFile::encodeName(folder).toStdString();
    }
    auto content = loadContent();
    chart::LoadedLog log =
        chart::loadLog(o.dataFolder, o.enciphered, key, content ? content->known : chart::KnownNames{});
    if (!log.problem.empty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Vantaro chart"), QString::fromLocal8Bit(log.problem.c_str()));
        return 1;
    }
    chart::ChartWindow window(std::move(log), std::move(content), key, o.fitDays);
    window.show();
    return app.exec();
}
