#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>

#include "chart/logic/Calendar.h"
#include "chart/logic/ClassView.h"
#include "chart/logic/Document.h"
#include "chart/logic/FrameView.h"
#include "chart/logic/HardestFrames.h"
#include "chart/logic/Options.h"
#include "chart/logic/Runs.h"
#include "chart/logic/WriteFile.h"
#include "chart/view/ChartWindow.h"
#include "chart/view/ClassWindow.h"
#include "chart/view/Render.h"
#include "core/Settings.h"
#include "core/Version.h"
#include "desktop/ProgramIcon.h"
#include "files/NumberForms.h"
#include "platform/PosixDisk.h"
#include "platform/ProgramError.h"
#include "platform/ShownText.h"
#include "platform/qt/QtBoxes.h"
#include "platform/qt/QtText.h"

namespace {

// Messages carry names from the log and the command line: controls in them are shown escaped.
void complain(const std::string& text) { std::fprintf(stderr, "vantaro-chart: %s\n", shownLines(text).c_str()); }

// A name from the command line as text, as the log's names are read.
std::optional<std::string> logName(const std::optional<std::string>& arg) {
    if (!arg) return std::nullopt;
    return textOf(QString::fromLocal8Bit(arg->c_str()));
}

// The pair the command line names (the first without --module and --unit); nothing, said on
// standard error, when the log holds none that fits.
std::optional<chart::Pair> chosenPair(const chart::Options& o, const chart::LoadedLog& log) {
    if (!log.problem.empty()) {
        complain(log.problem);
        return std::nullopt;
    }
    // Skipped lines and unread notes are only reported; the run goes on with what was read, unlike
    // a log.problem.
    if (log.data.skipped || !log.notes.notes.unreadLines().empty() || !log.notes.problem.empty())
        complain(chart::statusLine(log));
    std::vector<chart::Pair> pairs = chart::pairsOf(log.data);
    if (pairs.empty()) {
        complain("no drill runs in " + log.path);
        return std::nullopt;
    }
    auto index = chart::findPair(pairs, logName(o.module), logName(o.unit));
    if (!index) {
        std::string known;
        for (const chart::Pair& p : pairs) known += "\n  " + p.module + " / " + p.unit;
        complain("no runs of that module and unit in " + log.path + "; the log holds:" + known);
        return std::nullopt;
    }
    return pairs[*index];
}

// Tries every file asked for even after one has failed, and returns 1 if any could not be written.
// The table is made from the log and the chart input, the pictures from a scene.
int exportChart(const chart::Options& o, const chart::LoadedLog& log, const std::optional<chart::ContentInfo>& content,
                const std::string& key) {
    auto pair = chosenPair(o, log);
    // chosenPair has already said why there is no pair, so only the exit code is left to give.
    if (!pair) return 1;
    const chart::ChartInput input = chart::chartInputFor(log, *pair, content, key, o.fitDays);
    int status = 0;
    if (!o.csv.empty()) {
        bool written = chart::writeFileFrom(
            o.csv, [&](std::ostream& out) { return chart::writeChartCsv(log, input, o.csvBestOfDay, out); });
        if (!written) complain("cannot write " + o.csv), status = 1;
    }
    if (!o.png.empty() || !o.svg.empty() || !o.pdf.empty()) {
        // Built once for all three picture formats, so they show the same chart, and not at all
        // when only a table is wanted.
        chart::Scene scene = chart::buildScene(input);
        if (!o.png.empty() && !chart::renderImage(scene).save(qtPath(o.png), "PNG"))
            complain("cannot write " + o.png), status = 1;
        if (!o.svg.empty() && !chart::writeFileBytes(o.svg, chart::svgOf(scene)))
            complain("cannot write " + o.svg), status = 1;
        if (!o.pdf.empty() && !chart::writePdf(scene, o.pdf, qtText(pair->module + " / " + pair->unit)))
            complain("cannot write " + o.pdf), status = 1;
    }
    return status;
}

// --add-phase and --set-aim: the notes of the named pair, written whole.
int noteCommand(const chart::Options& o, const chart::LoadedLog& log) {
    auto pair = chosenPair(o, log);
    if (!pair) return 1;
    // Both names are checked before the notes are read, so a name that cannot be written leaves
    // the notes file untouched. The pointers spare copying the names.
    for (const auto& [what, name] :
         {std::pair{"the module name", &pair->module}, std::pair{"the unit name", &pair->unit}})
        if (std::string problem = chart::noteTextProblem(what, *name); !problem.empty()) {
            complain(problem + "; no note written");
            return 1;
        }
    chart::NotesFile file = chart::readNotesFile(log.notes.path);
    if (!file.problem.empty()) {
        // The notes go back as a whole set, so going on after a failed read could put an
        // incomplete set in place of the old one.
        complain(file.problem + "; no note written");
        return 1;
    }
    std::string done;
    // A phase and an aim may come in one command. Both change only the notes in memory and are
    // written together below, so a refused aim also drops the phase added here. With both, done
    // reads: phase "label" from day and aim rate by day.
    if (o.addPhase) {
        const std::string label = textOf(QString::fromLocal8Bit(o.addPhase->label.c_str()));
        file.notes.addPhase(pair->module, pair->unit, o.addPhase->day, label);
        done += "phase \"" + label + "\" from " + chart::isoDate(o.addPhase->day);
    }
    if (o.setAim) {
        if (!file.notes.setAim(pair->module, pair->unit, o.setAim->rate, o.setAim->day)) {
            complain("the chart notes cannot hold the rate " + logNumber(o.setAim->rate) + "; no note written");
            return 1;
        }
        done += std::string(done.empty() ? "" : " and ") + "aim " + logNumber(o.setAim->rate) + " by " +
                chart::isoDate(o.setAim->day);
    }
    // writeNotes reports failure by throwing, so the line on standard output is reached only once
    // the notes are written.
    PosixDisk disk;
    try {
        chart::writeNotes(disk, file.path, file.notes);
    } catch (const ProgramError& e) {
        complain("cannot write " + file.path + ": " + e.description());
        return 1;
    }
    std::printf("%s: %s for %s / %s\n", chart::kNotesFileName, shownText(done).c_str(), shownText(pair->module).c_str(),
                shownText(pair->unit).c_str());
    return 0;
}

// --class FOLDER --csv FILE: the table of every learner's folder in it, written.
int exportClass(const chart::Options& o, const chart::ClassTable& table) {
    // Trouble with some folders is reported but does not stop the export; only a table with no
    // learner at all does.
    if (!table.problems.empty() || table.linesSkipped) complain(chart::classStatus(table));
    if (table.learners == 0) {
        complain("no learner's folder (one that holds data/record.txt or data/record.enc) read in " + o.classFolder);
        return 1;
    }
    if (chart::writeFileBytes(o.csv, chart::classCsv(table))) return 0;
    complain("cannot write " + o.csv);
    return 1;
}

// --frames-csv FILE for one learner: the frame table of the pair named.
int exportFrames(const chart::Options& o, const std::optional<chart::ContentInfo>& content, const std::string& key) {
    const std::string folder = o.dataFolder.empty() ? "." : o.dataFolder;
    chart::FrameReport table = chart::loadFrameTable(folder, *logName(o.module), *logName(o.unit), content, key);
    if (!table.log) {
        complain("cannot read the frame log " + table.logPath);
        return 1;
    }
    if (table.log->skipped) complain(chart::frameLogStatus(*table.log));
    if (!table.contentNote.empty()) complain(table.contentNote);
    if (table.rows.empty())
        complain("no frames of " + table.module + " / " + table.unit + " in " + table.logPath + "; the table is empty");
    if (chart::writeFileBytes(o.framesCsv, chart::frameCsv(table))) return 0;
    complain("cannot write " + o.framesCsv);
    return 1;
}

// --class FOLDER --frames-csv FILE: each unit's hardest frames across the class.
int exportHardest(const chart::Options& o, const std::optional<chart::ContentInfo>& content, const std::string& key) {
    chart::HardestFrames hardest = chart::loadHardestFrames(o.classFolder, content, key);
    if (!hardest.problems.empty() || hardest.linesSkipped) complain(chart::hardestStatus(hardest));
    if (chart::writeFileBytes(o.framesCsv, chart::hardestCsv(hardest))) return 0;
    complain("cannot write " + o.framesCsv);
    return 1;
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

    if (!o.classFolder.empty()) {
        auto content = loadContent();
        chart::ClassTable table = chart::loadClass(o.classFolder, content, key, o.fitDays, o.enciphered);
        if (!o.csv.empty() || !o.framesCsv.empty()) {
            int status = o.csv.empty() ? 0 : exportClass(o, table);
            if (!o.framesCsv.empty()) status = std::max(status, exportHardest(o, content, key));
            return status;
        }
        QApplication app(argc, argv);
        useProgramIdentity("vantaro-chart");
        if (table.learners == 0) {
            std::string why = "No learner's folder (one that holds data/record.txt or data/record.enc) read in " +
                              o.classFolder + ".";
            if (!table.problems.empty()) why += "\n" + chart::classStatus(table);
            QMessageBox::critical(nullptr, QStringLiteral("Vantaro chart"), qtText(why));
            return 1;
        }
        chart::ClassWindow window(chart::ClassSource{o.classFolder, std::move(content), key, o.fitDays, o.enciphered},
                                  std::move(table));
        window.show();
        return app.exec();
    }

    if (o.writesNotes()) {
        auto content = loadContent();
        return noteCommand(
            o, chart::loadLog(o.dataFolder, o.enciphered, key, content ? content->known : chart::KnownNames{}));
    }

    if (o.headless()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        auto content = loadContent();
        int status = 0;
        if (!o.png.empty() || !o.svg.empty() || !o.pdf.empty() || !o.csv.empty()) {
            chart::LoadedLog log = chart::loadLog(o.dataFolder.empty() ? "." : o.dataFolder, o.enciphered, key,
                                                  content ? content->known : chart::KnownNames{});
            status = exportChart(o, log, content, key);
        }
        if (!o.framesCsv.empty()) status = std::max(status, exportFrames(o, content, key));
        return status;
    }

    QApplication app(argc, argv);
    useProgramIdentity("vantaro-chart");
    if (o.dataFolder.empty()) {
        QString folder =
            QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Choose the data folder"), chooserStartFolder(),
                                              QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (folder.isEmpty()) return 0;
        o.dataFolder = pathOf(folder);
    }
    auto content = loadContent();
    chart::LoadedLog log =
        chart::loadLog(o.dataFolder, o.enciphered, key, content ? content->known : chart::KnownNames{});
    if (!log.problem.empty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Vantaro chart"), qtText(log.problem));
        return 1;
    }
    chart::ChartWindow window(std::move(log), std::move(content), key, o.fitDays);
    window.show();
    return app.exec();
}
